"""The libclang side of the split: what the class declares (class_info) and,
per translation unit, the edits of definitions and call sites (analyse_tu).

Both run in worker processes and return plain data."""

import os
import re
import traceback

from clangutil import K, ci, children, extent, file_loc, location, parse, unwrap
from cxxlex import Lexed

FUNC_KINDS = None


def _init_kinds():
    global FUNC_KINDS
    FUNC_KINDS = {K.CXX_METHOD, K.FUNCTION_DECL, K.CONSTRUCTOR, K.DESTRUCTOR, K.FUNCTION_TEMPLATE,
                  K.CONVERSION_FUNCTION}


_init_kinds()

_lex_cache = {}


def lexed(path):
    lx = _lex_cache.get(path)
    if lx is None:
        with open(path, encoding='latin-1') as f:
            lx = Lexed(f.read())
        _lex_cache[path] = lx
    return lx


def qualname(c):
    parts = []
    while c is not None and c.kind != K.TRANSLATION_UNIT:
        if c.spelling:
            parts.append(c.spelling)
        elif c.kind == K.NAMESPACE:
            parts.append('(anonymous)')
        c = c.semantic_parent
    return '::'.join(reversed(parts))


def find_class(tu, name='AppModel', ns='brx'):
    """The definition of class ns::name in the TU."""
    for c in tu.cursor.get_children():
        if c.kind == K.NAMESPACE and c.spelling == ns:
            for d in c.get_children():
                if d.kind == K.CLASS_DECL and d.spelling == name and d.is_definition():
                    return d
    return None


def family_usrs(cls):
    """USRs of the class and all its bases."""
    out = set()
    todo = [cls]
    while todo:
        c = todo.pop()
        if c is None:
            continue
        c = c.get_definition() or c
        u = c.get_usr()
        if u in out:
            continue
        out.add(u)
        for ch in c.get_children():
            if ch.kind == K.CXX_BASE_SPECIFIER:
                todo.append(ch.referenced)
    return out


def ref_info(ref):
    """What a header needs to know of a referenced declaration."""
    if ref is None:
        return None
    d = ref.get_definition() or ref
    f, off = location(d)
    sp = ref.semantic_parent
    return {
        'usr': ref.get_usr(),
        'kind': ref.kind.name,
        'name': ref.spelling,
        'qual': qualname(ref),
        'file': f,
        'parent_usr': sp.get_usr() if sp is not None else None,
    }


# ---------------------------------------------------------------- class_info

def class_info(path, args, repo):
    """The members of brx::AppModel as declared in model/AppModel.h and the
    .inc files it pastes in."""
    try:
        tu, errors = parse(path, args)
        cls = find_class(tu)
        if cls is None:
            return {'error': 'class brx::AppModel not found in %s' % path,
                    'diagnostics': [str(e) for e in errors[:20]]}
        fam = family_usrs(cls)
        members = []
        label = 'private'
        for ch in cls.get_children():
            f, off = location(ch)
            if ch.kind == K.CXX_ACCESS_SPEC_DECL:
                lx = lexed(f)
                k = lx.index_covering(off)
                label = lx.tokens[k].text if k is not None else ch.access_specifier.name.lower()
                continue
            if ch.kind in (K.CXX_BASE_SPECIFIER,):
                continue
            sp = ch.semantic_parent
            if sp is None or sp.get_usr() != cls.get_usr():
                # `std::optional<struct Drafter> drafter()` declares brx::Drafter,
                # which libclang lists among the class's children.
                continue
            ef, s, e = extent(ch)
            m = {
                'kind': ch.kind.name,
                'name': ch.spelling,
                'usr': ch.get_usr(),
                'file': f,
                'loc': off,
                'start': s,
                'end': e,
                'access': ch.access_specifier.name.lower() if ch.access_specifier else None,
                'label': label,
                'refs': [],
            }
            if ch.kind == K.CXX_METHOD:
                m['static'] = ch.is_static_method()
                m['const'] = ch.is_const_method()
                m['virtual'] = ch.is_virtual_method()
                m['pure'] = ch.is_pure_virtual_method()
                m['definition'] = ch.is_definition()
                m['nparams'] = len([a for a in ch.get_arguments()])
            # The names the declaration refers to, for includes and qualification.
            for d in ch.walk_preorder():
                if d.kind in (K.TYPE_REF, K.TEMPLATE_REF, K.DECL_REF_EXPR, K.MEMBER_REF_EXPR, K.NAMESPACE_REF):
                    r = d.referenced
                    if r is None:
                        continue
                    df, doff = location(d)
                    info = ref_info(r)
                    info['at'] = doff
                    info['at_file'] = df
                    info['ref_kind'] = d.kind.name
                    m['refs'].append(info)
            members.append(m)
        return {'class_usr': cls.get_usr(), 'family': sorted(fam), 'members': members,
                'diagnostics': [str(e) for e in errors[:20]]}
    except Exception:
        return {'error': traceback.format_exc()}


# ---------------------------------------------------------------- analyse_tu

class Walker:
    def __init__(self, path, repo, own, F, T, family, class_usr):
        self.path = path
        self.repo = repo
        self.own = own            # files whose cursors this TU handles
        self.F = F                # usr -> moved function
        self.T = T                # usr -> moved type
        self.family = set(family)
        self.class_usr = class_usr
        self.edits = []           # (file, start, end, text, prio, note)
        self.problems = []        # (kind, file, line, text, fn)
        self.includes = {}        # file -> set of headers
        self.defs = {}            # usr -> facts of the definition
        self.calls = {}           # usr -> [(file, line)]
        self.claimed = set()      # (file, offset) of tokens already rewritten
        self.using_brx = {}
        self.derived_cache = {}

    # ---- helpers
    def lx(self, f):
        return lexed(f)

    def line(self, f, off):
        return self.lx(f).text.count('\n', 0, off) + 1

    def problem(self, kind, f, off, text, fn=None):
        self.problems.append((kind, os.path.relpath(f, self.repo) if f else '?', self.line(f, off) if f else 0,
                              text, fn))

    def edit(self, f, s, e, text, prio=0, note=''):
        self.edits.append((os.path.relpath(f, self.repo), s, e, text, prio, note))

    def need_include(self, f, header):
        self.includes.setdefault(os.path.relpath(f, self.repo), set()).add(header)

    def file_uses_brx(self, f):
        u = self.using_brx.get(f)
        if u is None:
            u = re.search(r'using\s+namespace\s+(::)?brx\s*;', self.lx(f).text) is not None
            self.using_brx[f] = u
        return u

    def qual(self, short, ctx, f, prefixed=False):
        if prefixed or ctx['in_brx'] or self.file_uses_brx(f):
            return short + '::'
        return 'brx::' + short + '::'

    def is_family_class(self, c):
        """True for AppModel, its bases and classes derived from it."""
        if c is None:
            return False
        u = c.get_usr()
        if u in self.family:
            return True
        r = self.derived_cache.get(u)
        if r is None:
            r = self.class_usr in family_usrs(c)
            self.derived_cache[u] = r
        return r

    def qualifier_start(self, lx, k):
        """Index of the first token of a class qualifier (X::) right before
        token k; k itself when there is none. A leading brx:: is not part of
        it; prefixed tells whether one stands before it."""
        j = k
        while j - 2 >= 0 and lx.tokens[j - 1].text == '::' and lx.tokens[j - 2].kind == 'id' \
                and lx.tokens[j - 2].text != 'brx':
            j -= 2
        prefixed = j - 2 >= 0 and lx.tokens[j - 1].text == '::' and lx.tokens[j - 2].text == 'brx'
        return j, prefixed

    def name_token(self, c, name):
        f, off = location(c)
        if f is None:
            return None, None, None
        lx = self.lx(f)
        k = lx.index_at(off)
        if k is None or lx.tokens[k].text != name:
            return f, None, off
        return f, k, off

    def member_base(self, callee, f, lx, k):
        """('implicit'|'this'|'explicit', base_start, base_end, op) of a member
        reference whose name token is k."""
        exprs = [ch for ch in children(callee)
                 if ch.kind not in (K.TYPE_REF, K.NAMESPACE_REF, K.TEMPLATE_REF, K.OVERLOADED_DECL_REF)]
        name_off = lx.tokens[k].start
        if not exprs:
            return ('implicit', None, None, None)
        b = exprs[0]
        bf, bs, be = extent(b)
        if bf != f or bs is None or be is None or bs >= name_off:
            # An implicit this sits at the name.
            ub = unwrap(b)
            if ub is not None and ub.kind == K.CXX_THIS_EXPR and (bs is None or bs >= name_off):
                return ('implicit', None, None, None)
            return ('macro', bs, be, None)
        q, _ = self.qualifier_start(lx, k)
        op = lx.tok(q - 1)
        if op is None or op.text not in ('.', '->'):
            return ('macro', bs, be, None)
        if be > op.start:
            # An overloaded -> (smart pointers) spans the arrow itself.
            be = lx.tokens[q - 2].end
        ub = unwrap(b)
        bk = lx.index_at(bs)
        if ub is not None and ub.kind == K.CXX_THIS_EXPR and bk is not None and lx.tokens[bk].text == 'this' \
                and lx.tokens[bk].end == be:
            return ('this', bs, be, op.text)
        return ('explicit', bs, be, op.text)

    def family_names(self, tu):
        """Names of the non-static members of the class and its bases, and
        the names that are also something else there (static, types)."""
        inst, other = set(), set()
        seen = set()

        def scan(c):
            c = c.get_definition() or c
            if c.get_usr() in seen:
                return
            seen.add(c.get_usr())
            for ch in c.get_children():
                if ch.kind == K.CXX_BASE_SPECIFIER and ch.referenced is not None:
                    scan(ch.referenced)
                elif ch.kind == K.FIELD_DECL:
                    inst.add(ch.spelling)
                elif ch.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE):
                    (other if ch.is_static_method() else inst).add(ch.spelling)
                elif ch.spelling:
                    other.add(ch.spelling)

        cls = find_class(tu)
        if cls is not None:
            scan(cls)
        self.member_names = inst - other
        self.moved_names = {fn['name']: usr for usr, fn in self.F.items()}

    # ---- the walk
    def run(self, tu):
        self.family_names(tu)
        ctx = {'mode': 'other', 'self': None, 'in_brx': False, 'fn': None, 'selfuses': [0], 'hidden': []}
        for c in tu.cursor.get_children():
            f, _ = location(c)
            if f in self.own:
                self.visit(c, ctx)

    def visit(self, c, ctx):
        kind = c.kind
        f, off = location(c)
        if f is None:
            # Implicit parts (the member call of a conversion) have no place;
            # what they hold has one.
            for ch in c.get_children():
                self.visit(ch, ctx)
            return
        if f not in self.own:
            return
        if kind == K.NAMESPACE:
            ctx = dict(ctx, in_brx=ctx['in_brx'] or c.spelling == 'brx')
        elif kind in FUNC_KINDS and c.is_definition():
            usr = c.get_usr()
            sp = c.semantic_parent
            if kind == K.CXX_METHOD and usr in self.F and c.lexical_parent is not None \
                    and c.lexical_parent.kind not in (K.CLASS_DECL, K.STRUCT_DECL):
                self.moved_def(c, ctx)
                return
            if kind != K.FUNCTION_DECL and sp is not None and sp.kind in (K.CLASS_DECL, K.STRUCT_DECL) \
                    and self.is_family_class(sp):
                ctx = dict(ctx, mode='member', self='*this', fn=usr)
            elif ctx['mode'] != 'moved':
                ctx = dict(ctx, mode='other', self=None, fn=usr)
        elif kind in (K.CLASS_DECL, K.STRUCT_DECL) and ctx['mode'] == 'moved':
            # A local class: its own `this` and members.
            ctx = dict(ctx, mode='other', self=None)
        elif kind == K.CALL_EXPR:
            self.call(c, ctx)
            if not children(c):
                self.hidden(c, ctx)
        elif kind in (K.MEMBER_REF_EXPR, K.DECL_REF_EXPR):
            self.ref(c, ctx)
        elif kind == K.OVERLOADED_DECL_REF and ctx['mode'] == 'moved':
            self.overloaded(c, ctx)
        elif kind in (K.TYPE_REF, K.TEMPLATE_REF):
            self.type_ref(c, ctx)
        elif kind in (K.VAR_DECL, K.PARM_DECL) and ctx['mode'] == 'moved':
            ctx['facts'].setdefault('locals', set()).add(c.spelling)
        elif kind == K.CXX_THIS_EXPR and ctx['mode'] == 'moved':
            self.this_expr(c, ctx)
        elif kind == K.LAMBDA_EXPR and ctx['mode'] == 'moved':
            self.lambda_expr(c, ctx)
            return
        for ch in c.get_children():
            self.visit(ch, ctx)

    # ---- a definition that becomes a free function
    def moved_def(self, c, ctx):
        usr = c.get_usr()
        fn = self.F[usr]
        f, k, off = self.name_token(c, fn['name'])
        facts = {'file': os.path.relpath(f, self.repo), 'line': self.line(f, off), 'nonpublic': [],
                 'problems': [], 'name': fn['name']}
        self.defs[usr] = facts
        if k is None:
            self.problem('definition-in-macro', f, off, 'definition of %s not found at its name' % fn['name'], usr)
            facts['problems'].append('definition not spelled in the file')
            return
        lx = self.lx(f)
        ef, ds, de = extent(c)
        # The name of the model parameter: one not used in the definition.
        ks, ke = lx.index_after(ds), lx.index_before(de)
        ids = {lx.tokens[j].text for j in range(ks, ke + 1) if lx.tokens[j].kind == 'id'}
        selfname = 'model'
        for cand in ('model', 'appModel', 'theModel', 'model_'):
            if cand not in ids:
                selfname = cand
                break
        facts['self'] = selfname
        q, _ = self.qualifier_start(lx, k)
        if q == k:
            self.problem('unqualified-definition', f, off, 'no AppModel:: before %s' % fn['name'], usr)
            facts['problems'].append('definition without class qualifier')
            return
        # AppModel:: -> ns:: (or nothing for a function of this file only)
        if fn['internal']:
            self.edit(f, lx.tokens[q].start, lx.tokens[k].start, '', note='def-qualifier')
            line0 = lx.line_start(ds)
            self.edit(f, line0, line0, 'namespace {\n\n', prio=-10, note='def-anon-open')
            self.edit(f, de, de, '\n\n} // namespace', prio=10, note='def-anon-close')
        else:
            self.edit(f, lx.tokens[q].start, lx.tokens[k].start, fn['short'] + '::', note='def-qualifier')
        lp = k + 1
        if lx.tok(lp) is None or lx.tokens[lp].text != '(':
            self.problem('definition-shape', f, off, 'no ( after %s' % fn['name'], usr)
            facts['problems'].append('unexpected definition shape')
            return
        rp = lx.match_forward(lp)
        has_params = rp != lp + 1 and not (rp == lp + 2 and lx.tokens[lp + 1].text == 'void')
        mctx = dict(ctx, mode='moved', self=selfname, fn=usr, facts=facts, selfuses=[0], hidden=[])
        for ch in c.get_children():
            self.visit(ch, mctx)
        for hc, hctx in mctx['hidden']:
            self.hidden_moved(hc, hctx)
        facts.pop('locals', None)
        if not fn['static']:
            # An unused model goes unnamed (-Wunused-parameter).
            named = selfname if mctx['selfuses'][0] else ''
            param = (('const ' if fn['const'] else '') + 'AppModel& ' + named).rstrip()
            if rp == lp + 2 and lx.tokens[lp + 1].text == 'void':
                self.edit(f, lx.tokens[lp + 1].start, lx.tokens[lp + 1].end, param, note='def-param')
            else:
                self.edit(f, lx.tokens[lp].end, lx.tokens[lp].end, param + (', ' if has_params else ''),
                          note='def-param')
            if fn['const']:
                j = rp + 1
                while j < len(lx.tokens) and lx.tokens[j].text not in ('{', ';', ':', 'try'):
                    if lx.tokens[j].text == 'const':
                        self.edit(f, lx.tokens[j - 1].end, lx.tokens[j].end, '', note='def-const')
                        break
                    j += 1

    def self_edit(self, ctx):
        ctx['selfuses'][0] += 1

    # ---- calls of moved functions
    def call(self, c, ctx):
        ch = children(c)
        if not ch:
            return
        callee = unwrap(ch[0])
        if callee is None or callee.kind not in (K.MEMBER_REF_EXPR, K.DECL_REF_EXPR):
            return
        r = callee.referenced
        if r is None:
            return
        usr = r.get_usr()
        fn = self.F.get(usr)
        if fn is None:
            return
        f, k, off = self.name_token(callee, fn['name'])
        if k is None:
            self.problem('call-in-macro', f, off, 'call of %s not spelled in the file (macro body?)' % fn['name'],
                         usr)
            return
        self.calls.setdefault(usr, []).append((os.path.relpath(f, self.repo), self.line(f, off)))
        lx = self.lx(f)
        self.claimed.add((f, lx.tokens[k].start))
        lp = k + 1
        if lx.tok(lp) is None or lx.tokens[lp].text != '(':
            self.problem('call-shape', f, off, 'no ( after %s' % fn['name'], usr)
            return
        rp = lx.match_forward(lp)
        has_args = rp != lp + 1
        q, prefixed = self.qualifier_start(lx, k)
        qual = '' if fn['internal'] else self.qual(fn['short'], ctx, f, prefixed)
        if fn['internal'] and prefixed:
            self.problem('call-shape', f, off, 'brx::-qualified call of file-local %s' % fn['name'], usr)
        newname = qual + fn['name']
        if not fn['internal']:
            self.need_include(f, fn['header'])
        if callee.kind == K.DECL_REF_EXPR:
            shape = ('implicit', None, None, None)
        else:
            shape = self.member_base(callee, f, lx, k)
        how, bs, be, op = shape
        if how == 'macro':
            self.problem('call-in-macro', f, off, 'object of the call of %s not spelled in the file' % fn['name'],
                         usr)
            return
        selfexpr = ctx['self']
        if fn['static']:
            if how == 'explicit':
                self.problem('static-via-object', f, off,
                             'static %s called through an object; the object expression is dropped' % fn['name'],
                             usr)
                self.edit(f, bs, lx.tokens[k].end, newname, note='call-static')
            elif how == 'this':
                self.claimed.add((f, bs))
                self.edit(f, bs, lx.tokens[k].end, newname, note='call-static')
            else:
                self.edit(f, lx.tokens[q].start, lx.tokens[k].end, newname, note='call-static')
            return
        if how in ('implicit', 'this'):
            if selfexpr is None:
                self.problem('implicit-call', f, off, 'implicit this call of %s outside a model member' % fn['name'],
                             usr)
                return
            start = bs if how == 'this' else lx.tokens[q].start
            if how == 'this':
                self.claimed.add((f, bs))
            self.edit(f, start, lx.tokens[k].end, newname, note='call-name')
            self.edit(f, lx.tokens[lp].end, lx.tokens[lp].end, selfexpr + (', ' if has_args else ''),
                      note='call-self')
            if ctx['mode'] == 'moved':
                self.self_edit(ctx)
            return
        # x.M(a) -> ns::M(x, a); p->M(a) -> ns::M(*p, a)
        span = lx.tokens[rp].end - bs
        self.edit(f, bs, bs, newname + '(' + ('*' if op == '->' else ''), prio=-span, note='call-open')
        self.edit(f, be, lx.tokens[lp].end, ', ' if has_args else '', note='call-base')

    # ---- expressions libclang shows without their parts (the implicit
    # member call of a conversion: `if (optionalField)`)
    def hidden(self, c, ctx):
        if ctx['mode'] == 'moved':
            ctx['hidden'].append((c, ctx))
        f, s, e = extent(c)
        if f is None or e is None or f not in self.own:
            return
        lx = self.lx(f)
        for k in range(lx.index_after(s), len(lx.tokens)):
            t = lx.tokens[k]
            if t.start >= e:
                break
            usr = self.moved_names.get(t.text) if t.kind == 'id' else None
            if usr is None or (f, t.start) in self.claimed:
                continue
            nxt = lx.tok(k + 1)
            if nxt is None or nxt.text != '(':
                continue
            self.hidden_call(f, lx, k, usr, ctx)

    def hidden_call(self, f, lx, k, usr, ctx):
        """A call of a moved function seen only in the text: `N(a)` in a
        member, or `x.N(a)` / `x->N(a)` with a plain name chain as object."""
        fn = self.F[usr]
        t = lx.tokens[k]
        self.claimed.add((f, t.start))
        lp = k + 1
        rp = lx.match_forward(lp)
        has_args = rp != lp + 1
        prev = lx.tok(k - 1)
        qual = '' if fn['internal'] else self.qual(fn['short'], ctx, f)
        newname = qual + fn['name']
        where = 'call of %s inside an implicit conversion' % fn['name']
        if prev is not None and prev.text == '::':
            self.problem('hidden-call', f, t.start, where + ': qualified; not rewritten', usr)
            return
        self.calls.setdefault(usr, []).append((os.path.relpath(f, self.repo), self.line(f, t.start)))
        if not fn['internal']:
            self.need_include(f, fn['header'])
        if prev is None or prev.text not in ('.', '->'):
            if fn['static']:
                self.edit(f, t.start, t.end, newname, note='hidden-call-static')
                return
            if ctx['self'] is None:
                self.problem('hidden-call', f, t.start, where + ': no object', usr)
                return
            self.edit(f, t.start, t.end, newname, note='hidden-call-name')
            self.edit(f, lx.tokens[lp].end, lx.tokens[lp].end, ctx['self'] + (', ' if has_args else ''),
                      note='hidden-call-self')
            if ctx['mode'] == 'moved':
                self.self_edit(ctx)
            self.problem('note-hidden-call', f, t.start, where + ': rewritten from the text', usr)
            return
        # the object: ident ((.|->) ident)*
        j = k - 2
        if j < 0 or lx.tokens[j].kind != 'id':
            self.problem('hidden-call', f, t.start, where + ': object too complex; not rewritten', usr)
            return
        while j - 2 >= 0 and lx.tokens[j - 1].text in ('.', '->') and lx.tokens[j - 2].kind == 'id':
            j -= 2
        before = lx.tok(j - 1)
        if before is not None and before.text in (')', ']', '>', '::', '.', '->'):
            self.problem('hidden-call', f, t.start, where + ': object too complex; not rewritten', usr)
            return
        bs, be = lx.tokens[j].start, lx.tokens[k - 2].end
        if fn['static']:
            self.edit(f, bs, t.end, newname, note='hidden-call-static')
            return
        self.edit(f, bs, bs, newname + '(' + ('*' if prev.text == '->' else ''), note='hidden-call-open')
        self.edit(f, be, lx.tokens[lp].end, ', ' if has_args else '', note='hidden-call-base')
        self.problem('note-hidden-call', f, t.start, where + ': rewritten from the text', usr)

    def hidden_moved(self, c, ctx):
        """Members of the model named inside such an expression of a moved
        definition."""
        f, s, e = extent(c)
        if f is None or e is None:
            return
        lx = self.lx(f)
        locals_ = ctx['facts'].get('locals', set())
        for k in range(lx.index_after(s), len(lx.tokens)):
            t = lx.tokens[k]
            if t.start >= e:
                break
            if (f, t.start) in self.claimed:
                continue
            prev = lx.tok(k - 1)
            nxt = lx.tok(k + 1)
            if t.text == 'this' and nxt is not None and nxt.text == '->':
                self.claimed.add((f, t.start))
                self.edit(f, t.start, nxt.end, ctx['self'] + '.', note='hidden-this')
                self.self_edit(ctx)
                continue
            if t.kind != 'id' or t.text not in self.member_names:
                continue
            if prev is not None and prev.text in ('.', '->', '::'):
                continue
            if nxt is not None and nxt.text == '::':
                continue
            if t.text in locals_:
                self.problem('hidden-member', f, t.start, 'member %s inside an implicit conversion is also a '
                             'local name; not rewritten' % t.text, ctx['fn'])
                ctx['facts']['problems'].append('ambiguous hidden member %s' % t.text)
                continue
            self.claimed.add((f, t.start))
            self.edit(f, t.start, t.start, ctx['self'] + '.', note='hidden-member')
            self.self_edit(ctx)

    # ---- other references
    def ref(self, c, ctx):
        r = c.referenced
        f, off = location(c)
        if r is None:
            if ctx['mode'] == 'moved' and c.kind == K.MEMBER_REF_EXPR and c.spelling and f is not None:
                lx = self.lx(f)
                k = lx.index_at(off)
                if k is None or lx.tokens[k].text != c.spelling:
                    return  # an implicit call (operator(), conversion): no name of its own
                prev = lx.tok(k - 1)
                if prev is None or prev.text not in ('.', '->', '::'):
                    self.problem('unresolved-member', f, off, 'member reference %r not resolved (template?)'
                                 % c.spelling, ctx['fn'])
                    ctx['facts']['problems'].append('unresolved member %s' % c.spelling)
            return
        usr = r.get_usr()
        if usr in self.F:
            lx = self.lx(f)
            k = lx.index_at(off)
            if k is not None and (f, lx.tokens[k].start) in self.claimed:
                return
            self.problem('not-a-call', f, off, '%s used other than by a call (pointer to member?)' % r.spelling, usr)
            return
        if ctx['mode'] != 'moved':
            return
        sp = r.semantic_parent
        if r.kind == K.ENUM_CONSTANT_DECL and sp is not None and sp.kind == K.ENUM_DECL:
            sp = sp.semantic_parent
        if sp is None or sp.kind not in (K.CLASS_DECL, K.STRUCT_DECL) or not self.is_family_class(sp):
            return
        if r.kind not in (K.FIELD_DECL, K.CXX_METHOD, K.VAR_DECL, K.FUNCTION_TEMPLATE, K.ENUM_CONSTANT_DECL,
                          K.CONVERSION_FUNCTION):
            return
        lx = self.lx(f)
        k = lx.index_at(off)
        facts = ctx['facts']
        name = r.spelling
        if k is None or lx.tokens[k].text != name:
            # operator calls and the like have no name token: report only
            if r.kind == K.CXX_METHOD and name.startswith('operator'):
                return
            self.problem('member-in-macro', f, off, 'member %s not spelled in the file' % name, ctx['fn'])
            facts['problems'].append('member %s used inside a macro' % name)
            return
        if (f, lx.tokens[k].start) in self.claimed:
            return
        acc = r.access_specifier.name.lower() if r.access_specifier else 'public'
        if acc != 'public':
            facts['nonpublic'].append((name, acc, self.line(f, off)))
        static = (r.kind == K.CXX_METHOD and r.is_static_method()) or r.kind in (K.VAR_DECL, K.ENUM_CONSTANT_DECL)
        if r.kind == K.FUNCTION_TEMPLATE:
            static = r.is_static_method()
        q, prefixed = self.qualifier_start(lx, k)
        prev = lx.tok(q - 1)
        if static:
            if q == k and (prev is None or prev.text not in ('.', '->', '::')):
                self.edit(f, lx.tokens[k].start, lx.tokens[k].start, 'AppModel::', note='static-qualify')
            return
        if c.kind == K.DECL_REF_EXPR:
            return
        how, bs, be, op = self.member_base(c, f, lx, k)
        if how == 'implicit':
            self.claimed.add((f, lx.tokens[k].start))
            self.edit(f, lx.tokens[q].start, lx.tokens[q].start, ctx['self'] + '.', note='implicit-member')
            self.self_edit(ctx)
        elif how == 'this':
            self.claimed.add((f, lx.tokens[k].start))
            self.claimed.add((f, bs))
            self.edit(f, bs, lx.tokens[q].start, ctx['self'] + '.', note='this-member')
            self.self_edit(ctx)
        elif how == 'macro':
            self.problem('member-in-macro', f, off, 'object of %s not spelled in the file' % name, ctx['fn'])
            facts['problems'].append('member %s: object inside a macro' % name)

    def overloaded(self, c, ctx):
        f, off = location(c)
        lx = self.lx(f)
        k = lx.index_at(off)
        prev = lx.tok(k - 1) if k is not None else None
        if prev is not None and prev.text in ('.', '->', '::'):
            return
        # Which declarations does it stand for?
        n = ci.conf.lib.clang_getNumOverloadedDecls(c)
        for i in range(n):
            d = ci.conf.lib.clang_getOverloadedDecl(c, i)
            sp = d.semantic_parent
            if sp is not None and sp.kind in (K.CLASS_DECL, K.STRUCT_DECL) and self.is_family_class(sp):
                self.problem('unresolved-member', f, off, 'overloaded member %r in a dependent call' % c.spelling,
                             ctx['fn'])
                ctx['facts']['problems'].append('dependent call of member %s' % c.spelling)
                return

    def type_ref(self, c, ctx):
        r = c.referenced
        if r is None:
            return
        usr = r.get_usr()
        f, off = location(c)
        t = self.T.get(usr)
        if t is not None:
            lx = self.lx(f)
            k = lx.index_at(off)
            if k is None or lx.tokens[k].text != t['name']:
                self.problem('type-in-macro', f, off, 'type %s not spelled in the file' % t['name'])
                return
            q, prefixed = self.qualifier_start(lx, k)
            self.edit(f, lx.tokens[q].start, lx.tokens[k].end, self.qual(t['short'], ctx, f, prefixed) + t['name'],
                      note='moved-type')
            self.need_include(f, t['header'])
            return
        if ctx['mode'] != 'moved':
            return
        sp = r.semantic_parent
        if sp is None or sp.kind not in (K.CLASS_DECL, K.STRUCT_DECL) or not self.is_family_class(sp):
            return
        if r.get_usr() == self.class_usr:
            return
        lx = self.lx(f)
        k = lx.index_at(off)
        if k is None or lx.tokens[k].text != r.spelling:
            self.problem('type-in-macro', f, off, 'nested type %s not spelled in the file' % r.spelling, ctx['fn'])
            return
        prev = lx.tok(k - 1)
        if prev is not None and prev.text == '::':
            return
        acc = r.access_specifier.name.lower() if r.access_specifier else 'public'
        if acc != 'public':
            ctx['facts']['nonpublic'].append((r.spelling, acc, self.line(f, off)))
        self.edit(f, lx.tokens[k].start, lx.tokens[k].start, 'AppModel::', note='nested-type')

    def this_expr(self, c, ctx):
        f, off = location(c)
        lx = self.lx(f)
        k = lx.index_at(off)
        if k is None or lx.tokens[k].text != 'this':
            return  # implicit
        if (f, lx.tokens[k].start) in self.claimed:
            return
        pointee = c.type.get_pointee().get_declaration()
        if pointee is None or not self.is_family_class(pointee):
            return
        self.claimed.add((f, lx.tokens[k].start))
        prev = lx.tok(k - 1)
        nxt = lx.tok(k + 1)
        s = ctx['self']
        self.self_edit(ctx)
        if prev is not None and prev.text == '*':
            self.edit(f, prev.start, lx.tokens[k].end, s, note='deref-this')
        elif nxt is not None and nxt.text == '->':
            self.edit(f, lx.tokens[k].start, nxt.end, s + '.', note='this-arrow')
        else:
            self.edit(f, lx.tokens[k].start, lx.tokens[k].end, '&' + s, note='this')

    def lambda_expr(self, c, ctx):
        f, off = location(c)
        ef, ls, le = extent(c)
        lx = self.lx(f)
        k = lx.index_at(ls) if ls is not None else None
        if k is None or lx.tokens[k].text != '[':
            self.problem('lambda-in-macro', f, off, 'lambda not spelled in the file', ctx['fn'])
            ctx['facts']['problems'].append('lambda inside a macro')
            return
        kr = lx.match_forward(k)
        items = []
        cur = []
        depth = 0
        for j in range(k + 1, kr):
            t = lx.tokens[j]
            if t.text in ('(', '[', '{', '<'):
                depth += 1
            elif t.text in (')', ']', '}', '>'):
                depth -= 1
            if t.text == ',' and depth == 0:
                items.append((cur, j))
                cur = []
                continue
            cur.append(j)
        if cur:
            items.append((cur, None))
        default = None
        has_this = False
        s = ctx['self']
        for toks, comma in items:
            texts = [lx.tokens[j].text for j in toks]
            if texts in (['='], ['&']):
                default = texts[0]
        for idx, (toks, comma) in enumerate(items):
            texts = [lx.tokens[j].text for j in toks]
            if texts == ['this']:
                has_this = True
                j = toks[0]
                self.claimed.add((f, lx.tokens[j].start))
                if default == '&':
                    # [&, this] -> [&]: the model is a reference already.
                    prev_comma = items[idx - 1][1]
                    self.edit(f, lx.tokens[prev_comma].start, lx.tokens[j].end, '', note='capture-this-drop')
                else:
                    self.edit(f, lx.tokens[j].start, lx.tokens[j].end, '&' + s, note='capture-this')
                    self.self_edit(ctx)
            elif texts == ['*', 'this']:
                self.problem('capture-copy-this', f, off, 'lambda copies *this', ctx['fn'])
                ctx['facts']['problems'].append('lambda captures *this')
            else:
                for j in toks:
                    if lx.tokens[j].text == 'this':
                        has_this = True
                        self.claimed.add((f, lx.tokens[j].start))
                        self.edit(f, lx.tokens[j].start, lx.tokens[j].end, '&' + s, note='capture-init-this')
                        self.self_edit(ctx)
        before = ctx['selfuses'][0]
        for ch in c.get_children():
            self.visit(ch, ctx)
        if default == '=' and not has_this and ctx['selfuses'][0] > before:
            self.edit(f, lx.tokens[kr].start, lx.tokens[kr].start, ', &' + s, note='capture-model')


def analyse_tu(path, args, repo, own, F, T, family, class_usr):
    try:
        tu, errors = parse(path, args)
        w = Walker(path, repo, set(own), F, T, family, class_usr)
        w.run(tu)
        return {'path': path, 'edits': w.edits, 'problems': w.problems,
                'includes': {k: sorted(v) for k, v in w.includes.items()}, 'defs': w.defs, 'calls': w.calls,
                'diagnostics': [str(e) for e in errors[:10]]}
    except Exception:
        return {'path': path, 'error': traceback.format_exc()}
