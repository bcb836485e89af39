#!/usr/bin/python3
"""Lists, for each .inc pasted into brx::AppModel (and AppModel.h itself),
its members and the sources that define them: the raw material of a mapping
table. Usage: suggest.py [--repo DIR] [--build build] > members.txt"""

import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import analyse  # noqa: E402
from clangutil import compile_args, load_compile_commands  # noqa: E402
from split import is_definition_prefix, repo_files  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--repo', default='.')
    ap.add_argument('--build', default='build')
    ap.add_argument('--probe', default='model/AppModel.cpp')
    o = ap.parse_args()
    repo = os.path.realpath(o.repo)
    cc = load_compile_commands(os.path.join(repo, o.build))
    p = os.path.join(repo, o.probe)
    info = analyse.class_info(p, compile_args(cc[p], repo), repo)
    files = [f for f in repo_files(repo) if f.endswith('.cpp')]
    texts = {f: open(os.path.join(repo, f), encoding='latin-1').read() for f in files}
    defs = collections.defaultdict(set)
    rx = re.compile(r'\bAppModel::(~?\w+)\s*\(')
    for f, t in texts.items():
        for m in rx.finditer(t):
            ls = t.rfind('\n', 0, m.start()) + 1
            before = t[ls:m.start()]
            if is_definition_prefix(before):
                defs[m.group(1)].add(f)
    by_file = collections.defaultdict(list)
    for m in info['members']:
        by_file[os.path.relpath(m['file'], repo)].append(m)
    for f in sorted(by_file):
        print('## %s' % f)
        for m in sorted(by_file[f], key=lambda m: m['start']):
            extra = []
            if m['kind'] == 'CXX_METHOD':
                if m.get('static'):
                    extra.append('static')
                if m.get('virtual'):
                    extra.append('virtual')
                if m['access'] != 'public':
                    extra.append(m['access'])
            print('  %-14s %-36s %-10s %s' % (m['kind'].replace('_DECL', '').lower(), m['name'], ','.join(extra),
                                             ' '.join(sorted(defs.get(m['name'], [])))))


if __name__ == '__main__':
    main()
