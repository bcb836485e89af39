"""libclang set-up and helpers: file offsets through macro arguments, TU parsing."""

import ctypes
import json
import os
import shlex
import sys

sys.path.insert(0, '/usr/lib/python3/dist-packages')
import clang.cindex as ci  # noqa: E402

LIBCLANG = os.environ.get('SPLIT_LIBCLANG', '/usr/lib/llvm-16/lib/libclang-16.so.1')
RESOURCE_DIR = os.environ.get('SPLIT_CLANG_RESOURCE_DIR', '/usr/lib/llvm-16/lib/clang/16')

if not ci.Config.loaded:
    ci.Config.set_library_file(LIBCLANG)

# The Python bindings of clang 16 lack a few cursor kinds that libclang 16
# reports (concepts, ...): give them placeholder names.
for _i in range(1000):
    try:
        ci.CursorKind.from_id(_i)
    except ValueError:
        setattr(ci.CursorKind, 'UNKNOWN_%d' % _i, ci.CursorKind(_i))

K = ci.CursorKind
_lib = ci.conf.lib
_lib.clang_getFileLocation.argtypes = [ci.SourceLocation, ctypes.POINTER(ci.c_object_p),
                                       ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                                       ctypes.POINTER(ctypes.c_uint)]
_lib.clang_getFileLocation.restype = None
_lib.clang_getExpansionLocation.argtypes = _lib.clang_getFileLocation.argtypes
_lib.clang_getExpansionLocation.restype = None

_file_names = {}


def _fname(f):
    if not f:
        return None
    key = ctypes.cast(f, ctypes.c_void_p).value
    n = _file_names.get(key)
    if n is None:
        n = os.path.realpath(ci.File(f).name)
        _file_names[key] = n
    return n


def file_loc(loc):
    """(path, offset) of a location: a macro argument's own spelling, or the
    expansion point of a macro body."""
    f = ci.c_object_p()
    line = ctypes.c_uint()
    col = ctypes.c_uint()
    off = ctypes.c_uint()
    _lib.clang_getFileLocation(loc, ctypes.byref(f), ctypes.byref(line), ctypes.byref(col), ctypes.byref(off))
    return _fname(f), off.value


def expansion_loc(loc):
    f = ci.c_object_p()
    line = ctypes.c_uint()
    col = ctypes.c_uint()
    off = ctypes.c_uint()
    _lib.clang_getExpansionLocation(loc, ctypes.byref(f), ctypes.byref(line), ctypes.byref(col), ctypes.byref(off))
    return _fname(f), off.value


def extent(c):
    """(path, start, end) in file offsets."""
    e = c.extent
    f1, s = file_loc(e.start)
    f2, t = file_loc(e.end)
    if f1 != f2:
        return f1, s, None
    return f1, s, t


def location(c):
    return file_loc(c.location)


def compile_args(entry, repo):
    """The compiler arguments of a compile_commands entry, for libclang."""
    if 'arguments' in entry:
        args = list(entry['arguments'])[1:]
    else:
        args = shlex.split(entry['command'])[1:]
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ('-o', '-c'):
            skip = True
            continue
        if a == entry['file'] or os.path.realpath(os.path.join(entry['directory'], a)) == os.path.realpath(entry['file']):
            continue
        if a.startswith('-std=c++23'):
            a = '-std=c++2b'
        if a.startswith('-Werror') or a.startswith('-fsanitize') or a.startswith('-W'):
            continue
        out.append(a)
    # libstdc++ 12 gives <expected> only when concepts are announced in full.
    out += ['-D__cpp_concepts=202002L', '-Wno-everything', '-resource-dir', RESOURCE_DIR,
            '-working-directory', entry['directory']]
    return out


def load_compile_commands(build_dir):
    with open(os.path.join(build_dir, 'compile_commands.json')) as f:
        cc = json.load(f)
    out = {}
    for e in cc:
        p = os.path.realpath(os.path.join(e['directory'], e['file']))
        out[p] = e
    return out


def parse(path, args):
    # File handles are pointers that a later translation unit may reuse.
    _file_names.clear()
    idx = ci.Index.create()
    tu = idx.parse(path, args=args, options=ci.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD * 0)
    errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    return tu, errors


def unwrap(c):
    """Skips implicit wrappers (UNEXPOSED_EXPR, PAREN-less casts) down to the
    first child that is not one."""
    while c is not None and c.kind == K.UNEXPOSED_EXPR:
        ch = list(c.get_children())
        if len(ch) != 1:
            break
        c = ch[0]
    return c


def children(c):
    return list(c.get_children())
