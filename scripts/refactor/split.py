#!/usr/bin/python3
"""Turns member functions of brx::AppModel into free functions of the areas
that own them, by a mapping table. See README.md beside this file."""

import argparse
import collections
import multiprocessing
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import analyse  # noqa: E402
from clangutil import compile_args, load_compile_commands  # noqa: E402
from cxxlex import Lexed  # noqa: E402

APPMODEL_H = 'model/AppModel.h'
TYPE_KINDS = {'STRUCT_DECL', 'CLASS_DECL', 'ENUM_DECL', 'TYPE_ALIAS_DECL', 'TYPEDEF_DECL', 'UNION_DECL'}

STD_HEADERS = {
    'std::optional': 'optional', 'std::nullopt': 'optional', 'std::nullopt_t': 'optional',
    'std::vector': 'vector', 'std::function': 'functional', 'std::shared_ptr': 'memory',
    'std::unique_ptr': 'memory', 'std::weak_ptr': 'memory', 'std::make_shared': 'memory',
    'std::expected': 'expected', 'std::unexpected': 'expected', 'std::variant': 'variant',
    'std::monostate': 'variant', 'std::map': 'map', 'std::set': 'set', 'std::pair': 'utility',
    'std::basic_string': 'string', 'std::string': 'string', 'std::chrono': 'chrono', 'std::array': 'array',
    'std::span': 'span', 'std::tuple': 'tuple', 'std::unordered_map': 'unordered_map',
    'std::unordered_set': 'unordered_set', 'std::deque': 'deque', 'std::list': 'list',
    'std::size_t': 'cstddef', 'std::int64_t': 'cstdint', 'std::uint64_t': 'cstdint',
}
QCORO_HEADERS = {'qcorotask.h': 'QCoro/QCoroTask'}
QT_GLOBAL_TYPES = {'qint64', 'quint64', 'qint32', 'quint32', 'qint8', 'quint8', 'qint16', 'quint16', 'qreal',
                   'qsizetype', 'uint', 'ushort', 'uchar', 'ulong'}


def log(*a):
    print(*a, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- mapping

class Mapping:
    def __init__(self, path):
        self.inc = collections.OrderedDict()  # file -> (header, ns)
        self.fn = collections.OrderedDict()   # (file, name) -> (header, ns)
        self.keep = {}                        # (file, name) -> reason
        self.cpp = collections.OrderedDict()  # src -> dest
        self.inline = []                      # .inc files whose members stay, pasted into the class
        with open(path) as f:
            for n, raw in enumerate(f, 1):
                line = raw.split('#', 1)[0].strip()
                if not line:
                    continue
                p = line.split()
                kind = p[0]
                try:
                    if kind == 'inc':
                        self.inc[p[1]] = (p[2], p[3])
                    elif kind == 'fn':
                        file, name = p[1].rsplit(':', 1)
                        self.fn[(file, name)] = (p[2], p[3])
                    elif kind == 'keep':
                        file, name = p[1].rsplit(':', 1)
                        self.keep[(file, name)] = ' '.join(p[2:]) or 'kept by the mapping'
                    elif kind == 'cpp':
                        self.cpp[p[1]] = p[2]
                    elif kind == 'inline':
                        self.inline.append(p[1])
                    else:
                        raise ValueError(kind)
                except (IndexError, ValueError):
                    sys.exit('%s:%d: bad mapping line: %s' % (path, n, raw.rstrip()))
        for _key, (h, ns) in list(self.inc.items()) + list(self.fn.items()):
            if not ns.startswith('brx::') or not h.endswith('.h'):
                sys.exit('mapping: header must end in .h and namespace be brx::<area>: %s %s' % (h, ns))

    def destination(self, file, name):
        if (file, name) in self.keep or (file in self.inline and (file, name) not in self.fn):
            return None
        if (file, name) in self.fn:
            return self.fn[(file, name)]
        return self.inc.get(file)


# ---------------------------------------------------------------- edits

class Edits:
    def __init__(self):
        self.by_file = collections.defaultdict(dict)  # file -> {(s, e, text): (prio, note)}

    def add(self, file, s, e, text, prio=0, note=''):
        self.by_file[file][(s, e, text)] = (prio, note)

    def conflicts(self, file):
        """Pairs of overlapping edits in a file: ranges that share an inner
        point, an insertion strictly inside a replaced range, or two different
        replacements of one range."""
        items = sorted(self.by_file[file], key=lambda k: (k[0], k[1]))
        out = []
        for i, a in enumerate(items):
            s1, e1, _ = a
            for b in items[i + 1:]:
                s2, e2, _ = b
                if s2 > e1:
                    break
                if s1 == e1 or s2 == e2:
                    # an insertion: only strictly inside the other range
                    p, (rs, re_) = (s1, (s2, e2)) if s1 == e1 else (s2, (s1, e1))
                    if rs < p < re_:
                        out.append((a, b))
                    continue
                if s2 < e1:
                    out.append((a, b))
        return out

    def apply(self, file, text):
        items = list(self.by_file.get(file, {}).items())
        # From the end; at one offset, replacements before insertions are
        # applied last-first so that lower priority insertions end up first.
        items.sort(key=lambda kv: (kv[0][0], kv[0][1], kv[1][0]))
        out = []
        pos = len(text)
        for (s, e, t), (prio, note) in reversed(items):
            if e > pos:
                raise RuntimeError('overlapping edits in %s at %d' % (file, s))
            out.append(text[e:pos])
            out.append(t)
            pos = s
        out.append(text[:pos])
        return ''.join(reversed(out))


# ---------------------------------------------------------------- repository scan

INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def repo_files(repo):
    out = subprocess.run(['git', 'ls-files'], cwd=repo, capture_output=True, text=True, check=True).stdout.split()
    return [f for f in out if f.endswith(('.h', '.cpp', '.inc', '.hpp'))]


def include_closure(repo, gen_dir, files):
    deps = {}
    for f in files:
        with open(os.path.join(repo, f), encoding='latin-1') as fh:
            text = fh.read()
        ds = []
        for inc in INCLUDE_RE.findall(text):
            for base in (os.path.dirname(f), '', None):
                if base is None:
                    cand = os.path.join(gen_dir, inc)
                    if os.path.exists(cand):
                        ds.append(os.path.relpath(cand, repo))
                    break
                rel = os.path.normpath(os.path.join(base, inc))
                if os.path.exists(os.path.join(repo, rel)):
                    ds.append(rel)
                    break
        deps[f] = ds
    memo = {}

    def closure(f):
        if f in memo:
            return memo[f]
        memo[f] = set()
        out = set()
        for d in deps.get(f, []):
            out.add(d)
            out |= closure(d)
        memo[f] = out
        return out

    return {f: closure(f) for f in files}, deps


def mentions(repo, files, names):
    if not names:
        return {}
    rx = re.compile(r'\b(' + '|'.join(sorted(map(re.escape, names))) + r')\b')
    out = {}
    for f in files:
        with open(os.path.join(repo, f), encoding='latin-1') as fh:
            found = set(rx.findall(fh.read()))
        if found:
            out[f] = found
    return out


# ---------------------------------------------------------------- the class members

def member_items(info, repo):
    """Members grouped by file with their whole-line spans (attached comment
    through the end of the line of the closing ';')."""
    by_file = collections.defaultdict(list)
    for m in info['members']:
        if m['file'] is None:
            continue
        m['rel'] = os.path.relpath(m['file'], repo)
        by_file[m['rel']].append(m)
    lexes = {}
    for rel, ms in by_file.items():
        lx = Lexed(open(os.path.join(repo, rel), encoding='latin-1').read())
        lexes[rel] = lx
        ms.sort(key=lambda m: m['start'])
        for m in ms:
            # The declaration ends at its ';'.
            k = lx.index_after(m['end']) if m['end'] is not None else None
            j = k
            if j is not None and j > 0 and lx.tokens[j - 1].end > m['end']:
                j -= 1
            while j is not None and j < len(lx.tokens) and lx.tokens[j].text != ';':
                j += 1
            decl_end = lx.tokens[j].end if j is not None and j < len(lx.tokens) else m['end']
            m['decl_end'] = decl_end
            # Whole lines, with a comment that ends on the line of the ';'.
            line_end = lx.line_end(decl_end)
            m['span_end'] = line_end
            start_line = lx.line_start(m['start'])
            # Comment lines right above it (no blank line between).
            s = start_line
            while s > 0:
                prev_start = lx.line_start(s - 1)
                prev = lx.text[prev_start:s].strip()
                if prev.startswith('//'):
                    s = prev_start
                    continue
                break
            m['span_start'] = s
            m['decl_line_start'] = start_line
            m['indent'] = lx.text[start_line:m['start']] if lx.text[start_line:m['start']].strip() == '' else ''
    return by_file, lexes


def section_of(lx, start):
    """A comment block ending with a blank line right above `start` (a
    section heading), as (start, end) of whole lines, or None."""
    s = start
    # skip blank lines
    blanks = 0
    while s > 0:
        ps = lx.line_start(s - 1)
        if lx.text[ps:s].strip() == '':
            s = ps
            blanks += 1
            continue
        break
    if blanks == 0:
        return None
    end = s
    while s > 0:
        ps = lx.line_start(s - 1)
        if lx.text[ps:s].strip().startswith('//'):
            s = ps
            continue
        break
    if s == end:
        return None
    return (s, end)


# ---------------------------------------------------------------- includes

def include_for(ref, repo, gen_dir, incs):
    """The include line a referenced declaration needs, or None."""
    f = ref.get('file')
    if not f:
        return None
    if f.startswith(repo + '/build'):
        if f.startswith(gen_dir + '/'):
            return '"%s"' % os.path.relpath(f, gen_dir)
        return None
    if f.startswith(repo + '/'):
        rel = os.path.relpath(f, repo)
        if rel == APPMODEL_H or rel.endswith('.inc') or rel.endswith('.cpp'):
            return None
        return '"%s"' % rel
    if '/qt6/' in f:
        name = ref['name']
        if name in QT_GLOBAL_TYPES:
            return '<QtGlobal>'
        d = os.path.dirname(f)
        if name and os.path.exists(os.path.join(d, name)):
            return '<%s>' % name
        return '<%s>' % os.path.basename(f)
    if '/qcoro' in f:
        b = os.path.basename(f)
        return '<%s>' % QCORO_HEADERS.get(b, 'QCoro/QCoroTask')
    if '/c++/' in f:
        q = ref['qual']
        for key, h in STD_HEADERS.items():
            if q == key or q.startswith(key + '::'):
                return '<%s>' % h
        if '/bits/' not in f and '/ext/' not in f:
            return '<%s>' % os.path.basename(f)
        return None
    return None


# ---------------------------------------------------------------- the run

class Run:
    def __init__(self, opts):
        self.opts = opts
        self.repo = os.path.realpath(opts.repo)
        self.build = os.path.realpath(os.path.join(self.repo, opts.build))
        self.gen_dir = os.path.join(self.build, 'generated')
        self.map = Mapping(opts.map)
        self.cc = load_compile_commands(self.build)
        self.report = collections.defaultdict(list)
        self.edits = Edits()
        self.out = os.path.realpath(opts.apply_to) if opts.apply_to else self.repo

    def rel(self, p):
        return os.path.relpath(p, self.repo)

    def entry_for(self, rel):
        return self.cc.get(os.path.join(self.repo, rel))

    def tu_args(self, rel):
        e = self.entry_for(rel)
        if e is None:
            # A source not in the build (fuzz targets): a model test's flags.
            some = next(v for k, v in self.cc.items() if '/tests/' in k)
            e = dict(some, file=os.path.join(self.repo, rel))
        return compile_args(e, self.repo)

    # ---- step 1: the class
    def class_info(self):
        probe = self.opts.probe or 'model/AppModel.cpp'
        log('reading the class from', probe)
        info = analyse.class_info(os.path.join(self.repo, probe), self.tu_args(probe), self.repo)
        if 'error' in info:
            sys.exit('class_info: %s' % info['error'])
        self.family = set(info['family'])
        self.class_usr = info['class_usr']
        if info['diagnostics']:
            log('warning: %d parse errors in %s, first: %s' % (len(info['diagnostics']), probe,
                                                               info['diagnostics'][0]))
        return info

    def choose(self, info):
        """The moved functions F, the moved types T and the kept members."""
        F, T, kept = {}, {}, []
        by_file, lexes = member_items(info, self.repo)
        self.by_file, self.lexes = by_file, lexes
        names_count = collections.Counter(m['name'] for m in info['members'])
        for rel, ms in by_file.items():
            for m in ms:
                dest = self.map.destination(rel, m['name'])
                m['dest'] = None
                if dest is None:
                    if (rel, m['name']) in self.map.keep:
                        kept.append((m, self.map.keep[(rel, m['name'])]))
                    elif rel in self.map.inline:
                        kept.append((m, 'stays in the class (inline)'))
                    continue
                header, ns = dest
                text = lexes[rel].text[m['start']:m['decl_end']]
                reason = None
                if m['kind'] == 'CXX_METHOD':
                    if m.get('virtual') or m.get('pure'):
                        reason = 'virtual'
                    elif m['label'] in ('signals', 'Q_SIGNALS'):
                        reason = 'Qt signal'
                    elif m['label'] in ('slots', 'Q_SLOTS') or 'Q_INVOKABLE' in text or 'Q_SLOT' in text:
                        reason = 'Qt slot or invokable'
                    elif m.get('definition'):
                        reason = 'defined in the class body'
                    elif m['name'].startswith('operator'):
                        reason = 'operator'
                    elif re.search(r'\boverride\b', text):
                        reason = 'override'
                elif m['kind'] in TYPE_KINDS:
                    pass
                elif m['kind'] == 'FIELD_DECL' or m['kind'] == 'VAR_DECL':
                    reason = 'data member'
                elif m['kind'] == 'FUNCTION_TEMPLATE':
                    reason = 'template'
                elif m['kind'] in ('CONSTRUCTOR', 'DESTRUCTOR'):
                    reason = 'constructor or destructor'
                else:
                    reason = 'a %s' % m['kind']
                if reason:
                    kept.append((m, reason))
                    continue
                m['dest'] = dest
                short = ns.split('::')[-1]
                if m['kind'] in TYPE_KINDS:
                    T[m['usr']] = {'name': m['name'], 'ns': ns, 'short': short, 'header': header}
                else:
                    F[m['usr']] = {'name': m['name'], 'ns': ns, 'short': short, 'header': header,
                                   'static': m['static'], 'const': m['const'], 'internal': False,
                                   'access': m['access'], 'file': rel}
        return F, T, kept

    def defining_files(self, F):
        """name -> .cpp files that define AppModel::name (textually)."""
        names = {fn['name'] for fn in F.values()}
        rx = re.compile(r'\bAppModel::(' + '|'.join(sorted(names)) + r')\s*\(')
        out = collections.defaultdict(set)
        for f in self.files:
            if not f.endswith('.cpp'):
                continue
            text = open(os.path.join(self.repo, f), encoding='latin-1').read()
            for m in rx.finditer(text):
                # a definition: at the start of a declaration (return type before it)
                ls = text.rfind('\n', 0, m.start()) + 1
                before = text[ls:m.start()]
                if is_definition_prefix(before):
                    out[m.group(1)].add(f)
        return out

    def mark_internal(self, F, ment, defs):
        """Private and protected functions used only in the file that defines
        them become functions of that file."""
        for usr, fn in F.items():
            if fn['access'] == 'public' or fn['static']:
                continue
            where = {f for f, names in ment.items() if fn['name'] in names}
            where.discard(fn['file'])
            d = defs.get(fn['name'], set())
            if len(d) == 1 and where <= d:
                fn['internal'] = True
                fn['def_file'] = next(iter(d))

    # ---- step 2: the translation units
    def select_tus(self, F, T):
        names = {fn['name'] for fn in F.values()} | {t['name'] for t in T.values()}
        ment = mentions(self.repo, self.files, names)
        mentioning_headers = {f for f in ment if not f.endswith('.cpp') and f != APPMODEL_H and
                              not f.endswith('.inc')}
        tus = []
        for f in self.files:
            if not f.endswith('.cpp'):
                continue
            if f in ment or (self.closure.get(f, set()) & mentioning_headers):
                tus.append(f)
        tus.sort()
        owner = {}
        for f in tus:
            for h in sorted(self.closure.get(f, set()) & mentioning_headers):
                owner.setdefault(h, f)
        own = {f: {os.path.join(self.repo, f)} for f in tus}
        for h, f in owner.items():
            own[f].add(os.path.join(self.repo, h))
        orphans = mentioning_headers - set(owner)
        for h in sorted(orphans):
            self.report['not parsed'].append('%s mentions %s but no translation unit includes it'
                                             % (h, ', '.join(sorted(ment[h]))))
        not_built = [f for f in tus if self.entry_for(f) is None]
        for f in not_built:
            self.report['not parsed'].append('%s is not in compile_commands.json: parsed with a test\'s flags' % f)
        return tus, own, ment

    def analyse(self, tus, own, F, T, info):
        jobs = []
        for f in tus:
            jobs.append((os.path.join(self.repo, f), self.tu_args(f), self.repo, sorted(own[f]), F, T,
                         info['family'], info['class_usr']))
        t0 = time.time()
        results = []
        if self.opts.jobs > 1 and len(jobs) > 1:
            with multiprocessing.Pool(self.opts.jobs, maxtasksperchild=8) as pool:
                for i, r in enumerate(pool.imap_unordered(_analyse_job, jobs), 1):
                    log('  [%d/%d] %s (%.0fs)' % (i, len(jobs), self.rel(r['path']), time.time() - t0))
                    results.append(r)
        else:
            for i, j in enumerate(jobs, 1):
                r = _analyse_job(j)
                log('  [%d/%d] %s (%.0fs)' % (i, len(jobs), self.rel(r['path']), time.time() - t0))
                results.append(r)
        return results

    # ---- the whole
    def main(self):
        self.files = repo_files(self.repo)
        self.closure, self.deps = include_closure(self.repo, self.gen_dir, self.files)
        info = self.class_info()
        F, T, kept = self.choose(info)
        self.kept = kept
        names_in_file = collections.defaultdict(set)
        for fn in F.values():
            names_in_file[fn['file']].add(fn['name'])
        blocked = {}
        for rnd in range(1, 6):
            ment_all = mentions(self.repo, self.files, {fn['name'] for fn in F.values()})
            defs_text = self.defining_files(F)
            for fn in F.values():
                fn['internal'] = False
            self.mark_internal(F, ment_all, defs_text)
            tus, own, ment = self.select_tus(F, T)
            log('round %d: %d functions, %d types, %d translation units' % (rnd, len(F), len(T), len(tus)))
            results = self.analyse(tus, own, F, T, info)
            newly = {}
            for r in results:
                if 'error' in r:
                    sys.exit('analysis of %s failed:\n%s' % (r['path'], r['error']))
                if r['diagnostics']:
                    self.report['parse errors'].append('%s: %s' % (self.rel(r['path']), r['diagnostics'][0]))
                for usr, d in r['defs'].items():
                    fn = F.get(usr)
                    if fn is None:
                        continue
                    fn['def'] = d
                    if d['nonpublic']:
                        newly[usr] = 'uses non-public members: ' + ', '.join(
                            '%s (%s, line %d)' % x for x in sorted(set(map(tuple, d['nonpublic']))))
                    elif d['problems']:
                        newly[usr] = '; '.join(sorted(set(d['problems'])))
                for kind, file, line, text, usr in r['problems']:
                    if kind in ('call-in-macro', 'call-shape', 'not-a-call', 'implicit-call', 'hidden-call') and usr in F:
                        newly[usr] = '%s at %s:%d: %s' % (kind, file, line, text)
            # Private helpers that stay members keep their callers members.
            if not newly:
                break
            for usr, why in newly.items():
                fn = F.pop(usr)
                blocked[usr] = (fn, why)
                log('  keeps %s as a member: %s' % (fn['name'], why))
        else:
            sys.exit('no fixed point after 5 rounds')
        self.F, self.T, self.blocked, self.results = F, T, blocked, results
        self.compose(info)
        if self.opts.dry_run:
            self.write_report()
            return
        try:
            self.apply()
        finally:
            self.write_report()

    # ---- composing the edits
    def compose(self, info):
        F, T = self.F, self.T
        moved_usrs = set(F) | set(T)
        for r in self.results:
            for (file, s, e, text, prio, note) in r['edits']:
                self.edits.add(file, s, e, text, prio, note)
            for kind, file, line, text, usr in r['problems']:
                name = F[usr]['name'] if usr in F else (self.blocked[usr][0]['name'] if usr in self.blocked else '')
                self.report['problems'].append('%s:%d: %s: %s%s' % (file, line, kind, text,
                                                                    (' [%s]' % name) if name else ''))
        self.call_includes = collections.defaultdict(set)
        for r in self.results:
            for file, hs in r['includes'].items():
                self.call_includes[file] |= set(hs)
        # Declarations: taken out of the class, put into the headers.
        headers = collections.OrderedDict()   # header -> {'ns', 'items', 'includes', 'needs_model'}
        internal_decls = collections.defaultdict(list)  # cpp -> [text]
        self.removed_files = set()
        self.inline_into_model = {}           # inc -> leftover text
        dest_order = []
        for rel in list(self.map.inc) + self.map.inline + [f for (f, n) in self.map.fn] + [APPMODEL_H]:
            if rel not in dest_order:
                dest_order.append(rel)
        appmodel_includes = set()
        for rel in dest_order:
            ms = self.by_file.get(rel, [])
            lx = self.lexes.get(rel)
            if lx is None:
                self.report['problems'].append('%s: no members found (not pasted into the class?)' % rel)
                continue
            moved = [m for m in ms if m['usr'] in moved_usrs]
            stay = [m for m in ms if m['usr'] not in moved_usrs]
            fully = (rel in self.map.inc or rel in self.map.inline) and rel != APPMODEL_H
            # sections: heading comment -> the members under it
            sections = []
            for m in ms:
                sec = section_of(lx, m['span_start'])
                if sec:
                    sections.append([sec, []])
                if sections:
                    sections[-1][1].append(m)
            sec_for = {}
            for sec, mm in sections:
                dests = {x['dest'][0] if x['usr'] in moved_usrs else None for x in mm}
                if len(dests) == 1 and None not in dests:
                    sec_for[mm[0]['usr']] = sec
                    self.edits.add(rel, sec[0], sec[1], '', note='section-moved')
                elif fully and None not in dests:
                    self.edits.add(rel, sec[0], sec[1], '', note='section-dropped')
                    self.report['section comments dropped'].append(
                        '%s: %s' % (rel, lx.text[sec[0]:sec[1]].strip().splitlines()[0]))
            prev_end = None
            for m in ms:
                blank_before = prev_end is not None and lx.text[prev_end:m['span_start']].strip() == '' and \
                    lx.text.count('\n', prev_end, m['span_start']) >= 1
                prev_end = m['span_end']
                if m['usr'] not in moved_usrs:
                    continue
                self.edits.add(rel, m['span_start'], m['span_end'], '', note='decl-removed')
                text, needs_model, incs = self.declaration_text(m, lx)
                header, ns = m['dest']
                if m['usr'] in F and F[m['usr']]['internal']:
                    d = F[m['usr']].get('def')
                    cpp = d['file'] if d else F[m['usr']]['def_file']
                    internal_decls[cpp].append(text)
                    continue
                h = headers.setdefault(header, {'ns': ns, 'items': [], 'includes': set(), 'needs_model': False})
                if h['ns'] != ns:
                    sys.exit('header %s mapped to two namespaces: %s and %s' % (header, h['ns'], ns))
                sec = sec_for.get(m['usr'])
                if sec:
                    text = lx.text[sec[0]:sec[1]].rstrip() + '\n\n' + text
                h['items'].append((text, blank_before or bool(sec)))
                h['includes'] |= incs
                h['needs_model'] |= needs_model
            # Kept members that call a moved function (default member
            # initializers): ns::f(*this, ...) / ns::f(...).
            for m in stay:
                for ref in m['refs']:
                    fnr = F.get(ref['usr'])
                    if fnr is None or not ref['at_file'] or self.rel(ref['at_file']) != rel:
                        continue
                    k = lx.index_at(ref['at'])
                    if k is None or lx.tokens[k].text != fnr['name'] or lx.tok(k + 1) is None or \
                            lx.tokens[k + 1].text != '(':
                        self.report['problems'].append('%s: %s named in the class body but not called; '
                                                       'not rewritten' % (rel, fnr['name']))
                        continue
                    q = k
                    while q - 2 >= 0 and lx.tokens[q - 1].text == '::' and lx.tokens[q - 2].text != 'brx':
                        q -= 2
                    self.edits.add(rel, lx.tokens[q].start, lx.tokens[k].end, fnr['short'] + '::' + fnr['name'],
                                   note='kept-member-call')
                    if not fnr['static']:
                        has = lx.tokens[k + 2].text != ')'
                        self.edits.add(rel, lx.tokens[k + 1].end, lx.tokens[k + 1].end,
                                       '*this' + (', ' if has else ''), note='kept-member-call-self')
                    appmodel_includes.add(fnr['header'])
                    self.report['kept members calling moved functions'].append('%s in %s calls %s'
                                                                               % (m['name'], rel, fnr['name']))
            # Kept members that name a moved type.
            for m in stay:
                for ref in m['refs']:
                    if ref['usr'] in T and ref['at_file'] and self.rel(ref['at_file']) == rel:
                        t = T[ref['usr']]
                        k = lx.index_at(ref['at'])
                        if k is None or lx.tokens[k].text != t['name']:
                            continue
                        q = k
                        while q - 2 >= 0 and lx.tokens[q - 1].text == '::' and lx.tokens[q - 2].text != 'brx':
                            q -= 2
                        self.edits.add(rel, lx.tokens[q].start, lx.tokens[k].end, t['short'] + '::' + t['name'],
                                       note='kept-member-type')
                        appmodel_includes.add(t['header'])
                        self.report['kept members naming moved types'].append('%s in %s' % (m['name'], rel))
            if fully:
                self.removed_files.add(rel)
        self.headers = headers
        self.internal_decls = internal_decls
        self.appmodel_includes = appmodel_includes

    def declaration_text(self, m, lx):
        """The free-function declaration (or the type) with its comment."""
        F, T = self.F, self.T
        base = m['span_start']
        text = lx.text[m['span_start']:m['decl_end']]
        ed = Edits()
        needs_model = False
        incs = set()
        fn = F.get(m['usr'])
        dest_ns = m['dest'][1]
        if fn is not None:
            dl = Lexed(text)
            k = dl.index_at(m['loc'] - base)
            if k is None or dl.tokens[k].text != m['name']:
                sys.exit('declaration of %s in %s not found at its name' % (m['name'], m['rel']))
            for j in range(0, k):
                if dl.tokens[j].text in ('static', 'Q_INVOKABLE') and dl.tokens[j].start >= m['start'] - base:
                    e = dl.tokens[j].end
                    while e < len(text) and text[e] == ' ':
                        e += 1
                    ed.add('d', dl.tokens[j].start, e, '')
            lp = k + 1
            rp = dl.match_forward(lp)
            if not fn['static']:
                param = ('const ' if fn['const'] else '') + 'AppModel& model'
                names = {t.text for t in dl.tokens if t.kind == 'id'}
                if 'model' in names:
                    param = param.replace('model', 'appModel')
                has = rp != lp + 1
                ed.add('d', dl.tokens[lp].end, dl.tokens[lp].end, param + (', ' if has else ''))
                if fn['const']:
                    for j in range(rp + 1, len(dl.tokens)):
                        if dl.tokens[j].text == 'const':
                            ed.add('d', dl.tokens[j - 1].end, dl.tokens[j].end, '')
                            break
                        if dl.tokens[j].text in (';', '='):
                            break
        for ref in m['refs']:
            if ref['at_file'] is None or self.rel(ref['at_file']) != m['rel']:
                continue
            at = ref['at'] - base
            if ref['usr'] in T:
                t = T[ref['usr']]
                dl = Lexed(text)
                k = dl.index_at(at)
                if k is None:
                    continue
                q = k
                while q - 2 >= 0 and dl.tokens[q - 1].text == '::' and dl.tokens[q - 2].text != 'brx':
                    q -= 2
                if t['ns'] != dest_ns or q != k:
                    ed.add('d', dl.tokens[q].start, dl.tokens[k].end,
                           ('' if t['ns'] == dest_ns else t['short'] + '::') + t['name'])
                if t['header'] != m['dest'][0]:
                    incs.add('"%s"' % t['header'])
                continue
            if ref['ref_kind'] == 'NAMESPACE_REF':
                continue
            if ref['ref_kind'] == 'TYPE_REF' and ref['kind'] in TYPE_KINDS:
                # `std::optional<struct X>` in a class declares brx::X; inside
                # the area's namespace it would declare another X: the name
                # alone, with X's header included below.
                dl = Lexed(text)
                k = dl.index_at(at)
                if k is not None and k > 0 and dl.tokens[k - 1].text in ('struct', 'class', 'union', 'enum'):
                    ed.add('d', dl.tokens[k - 1].start, dl.tokens[k].start, '')
            if ref['usr'] == self.class_usr:
                continue
            if ref['parent_usr'] in self.family and ref['kind'] in TYPE_KINDS | {'FIELD_DECL', 'VAR_DECL',
                                                                                 'CXX_METHOD', 'ENUM_CONSTANT_DECL'}:
                # A name of the class scope: qualify it; the header needs the class.
                dl = Lexed(text)
                k = dl.index_at(at)
                if k is not None and (k == 0 or dl.tokens[k - 1].text != '::'):
                    ed.add('d', dl.tokens[k].start, dl.tokens[k].start, 'AppModel::')
                needs_model = True
                continue
            inc = include_for(ref, self.repo, self.gen_dir, None)
            if inc:
                incs.add(inc)
            elif ref['kind'] in ('STRUCT_DECL', 'CLASS_DECL') and ref['qual'].startswith('brx::') and \
                    ref['qual'].count('::') == 1 and ref['file'] and \
                    (self.rel(ref['file']) == APPMODEL_H or ref['file'].endswith('.inc')):
                # Only declared (by `struct X` in the class) where the class
                # was read: declared ahead in the header.
                incs.add('fwd:%s %s' % ('struct' if ref['kind'] == 'STRUCT_DECL' else 'class', ref['name']))
        text = ed.apply('d', text)
        # Rewrite mentions of moved definition files in the comment.
        text = self.rename_paths(text)
        # From the class body's indentation to namespace scope.
        ind = m['indent']
        if ind:
            lines = text.split('\n')
            text = '\n'.join(l[len(ind):] if l.startswith(ind) else l.lstrip() if not l.strip() else l
                             for l in lines)
        return text.rstrip() + '\n', needs_model, incs

    def rename_paths(self, text):
        for src, dst in self.map.cpp.items():
            text = text.replace(src, dst)
        return text

    # ---- writing
    def apply(self):
        repo = self.out
        F = self.F
        # Definition files: which ones move.
        defs_by_file = collections.defaultdict(list)
        for usr, fn in F.items():
            d = fn.get('def')
            if d:
                defs_by_file[d['file']].append(fn)
        self.renames = {}
        for src, fns in defs_by_file.items():
            dst = self.map.cpp.get(src)
            if dst is None:
                self.report['definitions left in place'].append(
                    '%s (no cpp line): %s' % (src, ', '.join(f['name'] for f in fns)))
                continue
            text = open(os.path.join(repo, src), encoding='latin-1').read()
            others = [m for m in re.finditer(r'\bAppModel::~?(\w+)\s*\(', text)
                      if m.group(1) not in {f['name'] for f in fns}]
            really = []
            for m in others:
                ls = text.rfind('\n', 0, m.start()) + 1
                before = text[ls:m.start()]
                if is_definition_prefix(before) or m.group(1) == 'AppModel':
                    really.append(m.group(1))
            if really:
                self.report['definitions left in place'].append(
                    '%s also defines members that stay (%s): the moved ones stay in it'
                    % (src, ', '.join(sorted(set(really)))))
                continue
            if os.path.exists(os.path.join(repo, dst)):
                sys.exit('destination %s exists already' % dst)
            self.renames[src] = dst
        # Conflicts
        bad = []
        for file in list(self.edits.by_file):
            for a, b in self.edits.conflicts(file):
                bad.append('%s: %r overlaps %r' % (file, a, b))
        if bad:
            for b in bad:
                log('conflict:', b)
            self.report['conflicts'] = bad
            self.write_report()
            sys.exit('refusing to apply: %d overlapping edits (see the report)' % len(bad))
        written = {}
        # Edited sources
        for file in sorted(self.edits.by_file):
            path = os.path.join(repo, file)
            text = open(path, encoding='latin-1').read()
            written[file] = self.edits.apply(file, text)
        def get(file):
            if file in written:
                return written[file]
            return open(os.path.join(repo, file), encoding='latin-1').read()
        # Includes at the call sites
        for file, hs in self.call_includes.items():
            text = get(file)
            for h in sorted(hs):
                if self.renames.get(file) and self.header_of_cpp(file) == h:
                    continue
                text = add_include(text, '"%s"' % h)
            written[file] = text
        # Definitions left in their file include their header.
        for usr, fn in F.items():
            d = fn.get('def')
            if d and not fn['internal'] and d['file'] not in self.renames:
                written[d['file']] = add_include(get(d['file']), '"%s"' % fn['header'])
        # Functions of one file only: declared at the top of it
        for cpp, decls in self.internal_decls.items():
            text = get(cpp)
            m = re.search(r'^namespace brx \{\n', text, re.M)
            if not m:
                sys.exit('%s: no "namespace brx {" line for the file-local declarations' % cpp)
            block = '\nnamespace {\n\n' + '\n'.join(decls) + '\n} // namespace\n'
            text = text[:m.end()] + block + text[m.end():]
            # One unnamed namespace where two follow each other.
            text = re.sub(r'\n\n\} // namespace\n\nnamespace \{\n', '\n', text)
            written[cpp] = text
            self.report['file-local functions'].append('%s: %d declarations (were private members)'
                                                       % (cpp, len(decls)))
        # Own header first in the moved definition files.
        for src, dst in self.renames.items():
            text = get(src)
            h = self.header_of_cpp(src)
            if h:
                text = add_own_include(text, '"%s"' % h)
            written[src] = text
        # .inc files: leftovers go into the class.
        model_text = get(APPMODEL_H)
        for inc in sorted(self.removed_files):
            left = restore_public(tidy_leftover(get(inc)))
            line_rx = re.compile(r'^[ \t]*#include "%s"[ \t]*\n' % re.escape(inc), re.M)
            m = line_rx.search(model_text)
            if not m:
                sys.exit('%s: no #include of %s' % (APPMODEL_H, inc))
            if left.strip():
                # A blank line after each pasted block keeps them apart.
                repl = indent_leftover(left) + '\n'
                self.report['kept in the class'].append('%s: its remaining members now in %s' % (inc, APPMODEL_H))
            else:
                repl = ''
            model_text = model_text[:m.start()] + repl + model_text[m.end():]
        for h in sorted(self.appmodel_includes):
            model_text = add_include(model_text, '"%s"' % h)
        written[APPMODEL_H] = model_text
        # New headers
        new_headers = {}
        for header, h in self.headers.items():
            path = os.path.join(repo, header)
            if os.path.exists(path):
                # An existing header of the concern: the functions go at its end.
                new_headers[header] = self.header_append(get(header) if header in written else
                                                         open(path, encoding='latin-1').read(), header, h)
                self.report['headers extended'].append(header)
            else:
                new_headers[header] = self.header_text(header, h)
        # Paths of moved files in comments and text
        for f in self.files:
            if f in self.removed_files:
                continue
            text = get(f)
            t2 = text
            for src, dst in self.renames.items():
                t2 = t2.replace(src, dst)
            if t2 != text:
                written[f] = t2
        for header in new_headers:
            new_headers[header] = self.rename_actual(new_headers[header])
        # Write
        for file, text in written.items():
            if file in self.removed_files:
                continue
            with open(os.path.join(repo, file), 'w', encoding='latin-1') as fh:
                fh.write(text)
        for header, text in new_headers.items():
            path = os.path.join(repo, header)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='latin-1') as fh:
                fh.write(text)
            subprocess.run(['git', 'add', header], cwd=repo, check=True)
        for src, dst in self.renames.items():
            subprocess.run(['git', 'mv', src, dst], cwd=repo, check=True)
        for inc in sorted(self.removed_files):
            subprocess.run(['git', 'rm', '-q', '-f', inc], cwd=repo, check=True)
        self.report['new headers'] = sorted(new_headers)
        self.report['moved definition files'] = ['%s -> %s' % kv for kv in sorted(self.renames.items())]
        if self.opts.format:
            touched = set(written) | set(new_headers) - self.removed_files
            touched = [self.renames.get(f, f) for f in touched if f not in self.removed_files]
            touched = [f for f in touched if os.path.exists(os.path.join(repo, f))]
            lines = self.changed_lines(touched)
            limit = column_limit(repo)
            for f, ranges in lines.items():
                # Only the changed lines that grew past the column limit:
                # the rest keeps its hand-made layout.
                text = open(os.path.join(repo, f), encoding='latin-1').read().split('\n')
                ranges = [(n, n) for a, b in ranges for n in range(a, b + 1)
                          if n - 1 < len(text) and wants_format(text[n - 1], limit)]
                if not ranges:
                    continue
                cmd = [self.opts.format, '-i'] + ['--lines=%d:%d' % r for r in ranges] + [f]
                subprocess.run(cmd, cwd=repo, check=False)

    def changed_lines(self, files):
        out = {}
        for f in files:
            diff = subprocess.run(['git', 'diff', '-U0', '--', f], cwd=self.out, capture_output=True,
                                  text=True).stdout
            ranges = []
            for m in re.finditer(r'^@@ -\S+ \+(\d+)(?:,(\d+))? @@', diff, re.M):
                a = int(m.group(1))
                n = int(m.group(2) or 1)
                if n:
                    ranges.append((a, a + n - 1))
            if not diff:
                # a new file: all of it
                n = open(os.path.join(self.out, f), encoding='latin-1').read().count('\n')
                ranges = [(1, max(n, 1))]
            out[f] = ranges
        return out

    def rename_actual(self, text):
        for src, dst in self.renames.items():
            text = text.replace(src, dst)
        return text

    def header_of_cpp(self, src):
        hs = collections.Counter(fn['header'] for fn in self.F.values()
                                 if fn.get('def') and fn['def']['file'] == src and not fn['internal'])
        if not hs:
            return None
        # The header named like the file, else the most used one.
        dst = self.map.cpp.get(src, src)
        same = [h for h in hs if os.path.splitext(h)[0] == os.path.splitext(dst)[0]]
        return same[0] if same else hs.most_common(1)[0][0]

    def header_append(self, text, header, h):
        incs = set(h['includes'])
        incs.discard('"%s"' % header)
        if h['needs_model']:
            incs.add('"%s"' % APPMODEL_H)
        fwd = sorted(i[4:] + ';' for i in incs if i.startswith('fwd:'))
        for inc in sorted(i for i in incs if not i.startswith('fwd:')):
            text = add_include(text, inc)
        out = [text.rstrip('\n'), '']
        need_model = not h['needs_model'] and not re.search(r'^class AppModel;', text, re.M)
        if need_model or fwd:
            out += ['namespace brx {'] + (['class AppModel;'] if need_model else []) + fwd + \
                ['} // namespace brx', '']
        out += ['namespace %s {' % h['ns'], '']
        for i, (t, blank) in enumerate(h['items']):
            if i and blank:
                out.append('')
            out.append(t.rstrip('\n'))
        out += ['', '} // namespace %s' % h['ns'], '']
        return '\n'.join(out)

    def header_text(self, header, h):
        ns = h['ns']
        incs = set(h['includes'])
        incs.discard('"%s"' % header)
        if h['needs_model']:
            incs.add('"%s"' % APPMODEL_H)
            self.report['headers that include the model'].append(
                '%s: its declarations name types of the class scope' % header)
        quoted = sorted(i for i in incs if i.startswith('"'))
        angled = sorted(i for i in incs if i.startswith('<'))
        fwd = sorted(i[4:] + ';' for i in incs if i.startswith('fwd:'))
        out = ['#pragma once', '']
        if quoted:
            out += ['#include %s' % i for i in quoted] + ['']
        if angled:
            out += ['#include %s' % i for i in angled] + ['']
        if not h['needs_model'] or fwd:
            out += ['namespace brx {'] + ([] if h['needs_model'] else ['class AppModel;']) + fwd + \
                ['} // namespace brx', '']
        out += ['namespace %s {' % ns, '']
        body = []
        for i, (text, blank) in enumerate(h['items']):
            if i and blank:
                body.append('')
            body.append(text.rstrip('\n'))
        out += body
        out += ['', '} // namespace %s' % ns, '']
        return '\n'.join(out)

    def write_report(self):
        out = []
        out.append('# AppModel split report\n')
        out.append('## Moved functions (%d)\n' % len(self.F))
        for usr, fn in sorted(self.F.items(), key=lambda kv: (kv[1]['header'], kv[1]['name'])):
            d = fn.get('def')
            where = '%s:%d' % (d['file'], d['line']) if d else 'no definition found'
            out.append('- `%s::%s`%s%s -> %s (defined in %s)' % (
                fn['ns'], fn['name'], ' (static)' if fn['static'] else '', ' (file-local, was %s)' % fn['access']
                if fn['internal'] else ('' if fn['access'] == 'public' else ' (was %s; now in the header)'
                                        % fn['access']),
                fn['header'], where))
        out.append('\n## Moved types (%d)\n' % len(self.T))
        for usr, t in self.T.items():
            out.append('- `%s::%s` -> %s' % (t['ns'], t['name'], t['header']))
        out.append('\n## Members that stay (mapped but not converted)\n')
        for m, why in self.kept:
            out.append('- `%s` (%s): %s' % (m['name'], m['rel'], why))
        for usr, (fn, why) in self.blocked.items():
            out.append('- `%s` (%s): %s' % (fn['name'], fn['file'], why))
        nonpub = []
        for fn in self.F.values():
            d = fn.get('def')
            if d and d.get('nonpublic'):
                nonpub.append('- %s: %s' % (fn['name'], d['nonpublic']))
        for key in sorted(self.report):
            out.append('\n## %s\n' % (key[0].upper() + key[1:]))
            for line in self.report[key]:
                out.append('- ' + line)
        text = '\n'.join(out) + '\n'
        with open(self.opts.report, 'w') as fh:
            fh.write(text)
        log('report written to', self.opts.report)


_CACHE_DIR = None


def _analyse_job(j):
    if not _CACHE_DIR:
        return analyse.analyse_tu(*j)
    import hashlib
    import json
    import pickle
    h = hashlib.sha1()
    for mod in ('analyse.py', 'cxxlex.py', 'clangutil.py'):
        h.update(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), mod), 'rb').read())
    h.update(json.dumps([j[0], j[1], j[3], j[4], j[5], j[6], j[7]], sort_keys=True, default=str).encode())
    for f in j[3]:
        h.update(open(f, 'rb').read())
    key = os.path.join(_CACHE_DIR, h.hexdigest() + '.pkl')
    if os.path.exists(key):
        with open(key, 'rb') as fh:
            return pickle.load(fh)
    r = analyse.analyse_tu(*j)
    if 'error' not in r:
        with open(key, 'wb') as fh:
            pickle.dump(r, fh)
    return r


def is_definition_prefix(before):
    """Whether the text before `AppModel::name(` on its line is the start of a
    definition at namespace scope (a return type), not an expression."""
    if not before.strip() or before[0].isspace():
        return False
    return not re.search(r'[=(!]|\breturn\b|\bco_await\b|\.|->', before)


def wants_format(line, limit):
    """A changed line to hand to clang-format: one past the column limit, or
    one that a statement continues from (its continuation lines line up with
    it). Short `if (...)` lines keep their own layout."""
    if len(line) > limit:
        return True
    t = line.strip()
    if not t or t.startswith(('//', '#', '}', 'else')) or t.endswith((';', '{', '}', ':')):
        return False
    if re.match(r'(if|for|while|switch)\s*\(', t) and t.endswith(')'):
        return False
    return True


def column_limit(repo):
    try:
        m = re.search(r'^ColumnLimit:\s*(\d+)', open(os.path.join(repo, '.clang-format')).read(), re.M)
        return int(m.group(1)) if m else 80
    except OSError:
        return 80


def add_include(text, inc):
    """Adds #include inc into the block of includes of its kind ("" or <>),
    in order."""
    line = '#include %s\n' % inc
    if line in text:
        return text
    lines = text.splitlines(keepends=True)
    opener = inc[0]
    idx = [i for i, l in enumerate(lines) if re.match(r'\s*#\s*include\s+' + re.escape(opener), l)]
    if not idx:
        idx = [i for i, l in enumerate(lines) if re.match(r'\s*#\s*include\s', l)]
        if not idx:
            # after #pragma once or the leading comment
            for i, l in enumerate(lines):
                if l.startswith('#pragma once'):
                    lines.insert(i + 1, '\n' + line)
                    return ''.join(lines)
            i = 0
            while i < len(lines) and lines[i].startswith('//'):
                i += 1
            lines.insert(i, ('\n' if i else '') + line + '\n')
            return ''.join(lines)
        lines.insert(idx[0], line + '\n')
        return ''.join(lines)
    # blocks of consecutive quoted includes; the first alone is the own header
    blocks = []
    for i in idx:
        if blocks and blocks[-1][-1] == i - 1:
            blocks[-1].append(i)
        else:
            blocks.append([i])
    if len(blocks) > 1 and len(blocks[0]) == 1:
        cand = blocks[1:]
    else:
        cand = blocks
    block = max(cand, key=len)
    key = inc[1:-1]
    for i in block:
        m = re.match(r'\s*#\s*include\s+["<]([^">]+)[">]', lines[i])
        if m.group(1) > key:
            lines.insert(i, line)
            return ''.join(lines)
    lines.insert(block[-1] + 1, line)
    return ''.join(lines)


def add_own_include(text, inc):
    line = '#include %s\n' % inc
    if line in text:
        text = text.replace(line, '', 1)
    m = re.search(r'^\s*#\s*include\s', text, re.M)
    if not m:
        return line + '\n' + text
    s = text.rfind('\n', 0, m.start() + 1) + 1 if text[m.start()] == '\n' else m.start()
    return text[:s] + line + '\n' + text[s:]


def restore_public(text):
    """A pasted block that ends in a non-public section gives the class its
    public section back (the .inc files are pasted under `public:`)."""
    labels = re.findall(r'^\s*(public|private|protected)\s*:\s*$', text, re.M)
    if labels and labels[-1] != 'public':
        text = text.rstrip('\n') + '\npublic:'
    return text


def tidy_leftover(text):
    """What remains of an .inc file once the moved members are out: no
    access labels without members, no runs of blank lines."""
    lines = text.split('\n')
    out = []
    for i, l in enumerate(lines):
        if re.match(r'^\s*(public|private|protected)\s*:\s*$', l):
            # keep only when a declaration follows before the next label
            j = i + 1
            has = False
            while j < len(lines):
                s = lines[j].strip()
                if re.match(r'^(public|private|protected)\s*:$', s):
                    break
                if s and not s.startswith('//'):
                    has = True
                    break
                j += 1
            if not has:
                continue
        out.append(l)
    text = '\n'.join(out)
    text = re.sub(r'\n{3,}', '\n\n', text)
    return text.strip('\n')


def indent_leftover(text):
    """Lines of an .inc made lines of the class body (4 spaces; access
    labels 2)."""
    lines = text.split('\n')
    have = min((len(l) - len(l.lstrip(' ')) for l in lines
                if l.strip() and not re.match(r'^\s*(public|private|protected)\s*:', l)), default=0)
    pad = ' ' * max(0, 4 - have)
    out = []
    for l in lines:
        if not l.strip():
            out.append('')
        elif re.match(r'^(public|private|protected)\s*:', l.strip()):
            out.append('  ' + l.strip())
        else:
            out.append(pad + l)
    return '\n'.join(out) + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--repo', default='.', help='the worktree (default: .)')
    ap.add_argument('--build', default='build', help='build folder with compile_commands.json, relative to --repo')
    ap.add_argument('--map', required=True, help='the mapping table')
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--report', default='split-report.md')
    ap.add_argument('--probe', help='a source that includes model/AppModel.h (default model/AppModel.cpp)')
    ap.add_argument('--dry-run', action='store_true', help='analyse and report, change nothing')
    ap.add_argument('--format', nargs='?', const='clang-format', default=None,
                    help='run clang-format on the changed lines afterwards')
    ap.add_argument('--apply-to', help='write the result into this other checkout of the same commit')
    ap.add_argument('--cache', help='a folder to keep analyses in between runs (for trying mappings)')
    opts = ap.parse_args()
    if opts.cache:
        global _CACHE_DIR
        os.makedirs(opts.cache, exist_ok=True)
        _CACHE_DIR = os.path.abspath(opts.cache)
    opts.report = os.path.abspath(opts.report)
    run = Run(opts)
    run.main()


if __name__ == '__main__':
    main()
