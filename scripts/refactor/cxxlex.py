"""A small C++ lexer: enough to find tokens around the offsets libclang gives.

Tokens are (kind, text, start, end) with kind in 'id', 'num', 'str', 'chr',
'punct', 'pp' (a whole preprocessor line). Comments and whitespace are skipped
but recorded separately so that callers can find attached comments.
"""

import bisect
import re

_PUNCTS = [
    '->*', '<=>', '<<=', '>>=', '...',
    '::', '->', '.*', '&&', '||', '==', '!=', '<=', '>=', '++', '--', '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^=',
    '<<', '##',
]
_ID = re.compile(r'[A-Za-z_][A-Za-z_0-9]*')
_NUM = re.compile(r"\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*")
_RAW = re.compile(r'(?:u8|u|U|L)?R"([^ ()\\\t\n]*)\(')


class Token:
    __slots__ = ('kind', 'text', 'start', 'end')

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end

    def __repr__(self):
        return 'Token(%s,%r,%d)' % (self.kind, self.text, self.start)


class Lexed:
    def __init__(self, text):
        self.text = text
        self.tokens = []
        self.comments = []  # (start, end)
        self._lex()
        self.starts = [t.start for t in self.tokens]

    def _lex(self):
        s = self.text
        n = len(s)
        i = 0
        line_start = True
        while i < n:
            c = s[i]
            if c == '\n':
                line_start = True
                i += 1
                continue
            if c in ' \t\r\f\v':
                i += 1
                continue
            if c == '\\' and i + 1 < n and s[i + 1] == '\n':
                i += 2
                continue
            if s.startswith('//', i):
                j = s.find('\n', i)
                j = n if j < 0 else j
                self.comments.append((i, j))
                i = j
                continue
            if s.startswith('/*', i):
                j = s.find('*/', i + 2)
                j = n if j < 0 else j + 2
                self.comments.append((i, j))
                i = j
                continue
            if c == '#' and line_start:
                # A preprocessor line, with continuations.
                j = i
                while True:
                    k = s.find('\n', j)
                    if k < 0:
                        k = n
                        break
                    if s[k - 1] == '\\':
                        j = k + 1
                        continue
                    break
                # Comments at the end of a preprocessor line.
                line = s[i:k]
                cpos = line.find('//')
                if cpos >= 0 and '"' not in line[:cpos]:
                    self.comments.append((i + cpos, k))
                    k2 = i + cpos
                else:
                    k2 = k
                self.tokens.append(Token('pp', s[i:k2].rstrip(), i, k2))
                i = k
                continue
            line_start = False
            m = _RAW.match(s, i)
            if m:
                delim = ')' + m.group(1) + '"'
                j = s.find(delim, m.end())
                j = n if j < 0 else j + len(delim)
                self.tokens.append(Token('str', s[i:j], i, j))
                i = j
                continue
            m = _ID.match(s, i)
            if m:
                j = m.end()
                # String or char literal prefixes.
                if j < n and s[j] in '"\'' and m.group(0) in ('u8', 'u', 'U', 'L'):
                    i2 = self._quoted(j)
                    self.tokens.append(Token('str' if s[j] == '"' else 'chr', s[i:i2], i, i2))
                    i = i2
                    continue
                self.tokens.append(Token('id', m.group(0), i, j))
                i = j
                continue
            if c.isdigit() or (c == '.' and i + 1 < n and s[i + 1].isdigit()):
                m = _NUM.match(s, i)
                self.tokens.append(Token('num', m.group(0), i, m.end()))
                i = m.end()
                continue
            if c in '"\'':
                j = self._quoted(i)
                self.tokens.append(Token('str' if c == '"' else 'chr', s[i:j], i, j))
                i = j
                continue
            for p in _PUNCTS:
                if s.startswith(p, i):
                    self.tokens.append(Token('punct', p, i, i + len(p)))
                    i += len(p)
                    break
            else:
                self.tokens.append(Token('punct', c, i, i + 1))
                i += 1

    def _quoted(self, i):
        s = self.text
        q = s[i]
        j = i + 1
        while j < len(s):
            if s[j] == '\\':
                j += 2
                continue
            if s[j] == q:
                return j + 1
            if s[j] == '\n':
                return j
            j += 1
        return j

    # ---- look-ups
    def index_at(self, offset):
        """Index of the token starting exactly at offset, or None."""
        k = bisect.bisect_left(self.starts, offset)
        if k < len(self.tokens) and self.tokens[k].start == offset:
            return k
        return None

    def index_covering(self, offset):
        """Index of the token that contains offset, or None."""
        k = bisect.bisect_right(self.starts, offset) - 1
        if k >= 0 and self.tokens[k].start <= offset < self.tokens[k].end:
            return k
        return None

    def index_after(self, offset):
        """Index of the first token starting at or after offset."""
        return bisect.bisect_left(self.starts, offset)

    def index_before(self, offset):
        """Index of the last token ending at or before offset."""
        k = bisect.bisect_left(self.starts, offset) - 1
        while k >= 0 and self.tokens[k].end > offset:
            k -= 1
        return k

    def tok(self, k):
        if 0 <= k < len(self.tokens):
            return self.tokens[k]
        return None

    def match_forward(self, k):
        """Index of the bracket closing the one at k ((, [, {)."""
        pairs = {'(': ')', '[': ']', '{': '}'}
        open_ = self.tokens[k].text
        close = pairs[open_]
        depth = 0
        for j in range(k, len(self.tokens)):
            t = self.tokens[j].text
            if self.tokens[j].kind != 'punct':
                continue
            if t == open_:
                depth += 1
            elif t == close:
                depth -= 1
                if depth == 0:
                    return j
        return None

    def line_start(self, offset):
        return self.text.rfind('\n', 0, offset) + 1

    def line_end(self, offset):
        """Offset just past the newline of the line holding offset."""
        j = self.text.find('\n', offset)
        return len(self.text) if j < 0 else j + 1
