"""What the checks over the views share: the view files of a source tree,
their text with the comments blanked, the line of an offset, and the
allow-lists of scripts/ that name what a check lets pass, each with its
reason.

The checks are run by path (python3 scripts/check-...), so this folder is
first on their import path: `import qmlsource`.
"""
import os
import re

# Build folders, tests, benchmarks and the fuzzer's output are no views of the
# program.
SKIP_DIRS = re.compile(r"^(?:build(?:-.*)?|fuzz-out|tests|bench|fuzz)$")


def views(root):
    """(path relative to root, text) of every QML file of the views, in a
    fixed order."""
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not SKIP_DIRS.match(d) and not d.startswith("."))
        for name in sorted(names):
            if name.endswith(".qml"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, root), f.read()


def skip_string(text, i):
    """The offset just past the string that opens at text[i] (", ' or `)."""
    quote, j, n = text[i], i + 1, len(text)
    while j < n and text[j] != quote:
        j += 2 if text[j] == "\\" else 1
    return j + 1


def blank_comments(text, strings=False):
    """The text with its comments blanked out, and with strings=True the
    insides of its strings too; offsets and line breaks stay where they are.
    A // or /* inside a string is no comment."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'`":
            j = min(skip_string(text, i), n)
            if strings and j - i >= 2:
                out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + text[j - 1])
            else:
                out.append(text[i:j])
            i = j
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def line_of(text, offset):
    """The line (from 1) that holds text[offset]."""
    return text.count("\n", 0, offset) + 1


class AllowList:
    """An allow-list of scripts/: one entry a line, with its reason in the
    comment at its end or in the block of comment lines above it (which the
    entries under it share up to the next block); a blank line ends a block.
    A missing file allows nothing.

    A check marks the entries it used; stale() names the others, so that the
    list holds only what is there."""

    def __init__(self, root, name):
        self.name = os.path.join("scripts", name)
        self.entries = []  # (line number, entry text, reason)
        self.used = set()
        path = os.path.join(root, self.name)
        if not os.path.exists(path):
            return
        block, last_was_comment = [], False
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                entry, _, comment = raw.partition("#")
                entry, comment = " ".join(entry.split()), " ".join(comment.split())
                if not entry:
                    if comment:
                        block = (block if last_was_comment else []) + [comment]
                        last_was_comment = True
                    elif not raw.strip():
                        block, last_was_comment = [], False
                    continue
                last_was_comment = False
                self.entries.append((number, entry, comment or " ".join(block)))

    def __iter__(self):
        return iter(self.entries)

    def use(self, entry):
        self.used.add(entry[0])

    def stale(self, says):
        """A fault for each entry no check used: '<list>:<line>: ' and what
        says(entry text) tells of it."""
        return ["%s:%d: %s" % (self.name, number, says(text))
                for number, text, _ in self.entries if number not in self.used]
