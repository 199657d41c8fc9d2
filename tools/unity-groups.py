#!/usr/bin/env python3
"""Writes cmake/kavon_unity_groups.cmake: which sources of each library and
test program are compiled together as one unity source (cmake/kavon.cmake,
KAVON_UNITY).

    tools/unity-groups.py BUILD_DIR [GROUP_SIZE]

BUILD_DIR is a build folder configured with -DKAVON_UNITY=OFF
-DKAVON_BENCHMARKS=check and built (its compile_commands.json gives the
compile of each source, and the compiles read its moc output and
precompiled headers). The sources of a folder are packed in their order
into groups of at most GROUP_SIZE (8) whose names at file scope (anonymous
namespaces, static functions) do not meet; each group is then compiled for
its errors with the folder's flags, and a source the compile refuses is
taken out of its group (it compiles alone). A source the list does not name
(a new file) compiles alone until the list is written again.
"""
import collections, json, os, re, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1])
size = int(sys.argv[2]) if len(sys.argv) > 2 else 8

def names(path):
    """The names a source declares at file scope that another source of its
    group could declare too: those of its anonymous namespaces and its static
    functions and variables (a rough reading: the compile settles the rest)."""
    src = open(path, encoding='utf-8', errors='replace').read()
    # strip comments and strings
    src = re.sub(r'//[^\n]*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\\n])*'", "''", src)
    out = set()
    i = 0
    stack = []  # per open brace: 'anon', 'ns' or 'other'
    n = len(src)
    stmt_start = 0
    while i < n:
        c = src[i]
        if c == '{':
            pre = src[stmt_start:i]
            kind = 'anon' if re.search(r'\bnamespace\s*$', pre) else ('ns' if re.search(r'\bnamespace\s+[\w:]+\s*$', pre) else 'other')
            in_anon = 'anon' in stack and all(k in ('ns','anon') for k in stack)
            at_file = all(k in ('ns','anon') for k in stack)
            if at_file and kind == 'other':
                decl = pre.strip()
                if in_anon or re.match(r'(static|template)\b', decl):
                    m = re.search(r'\b(?:class|struct|enum(?:\s+class)?|union)\s+(\w+)', decl)
                    if m and not '(' in decl.split(m.group(0))[0]: out.add(m.group(1))
                    else:
                        m = re.search(r'([~\w]+)\s*\([^()]*(\([^()]*\)[^()]*)*\)\s*(const|noexcept|->[^{]*)?\s*$', decl, re.S)
                        if m: out.add(m.group(1))
                        else:
                            m = re.search(r'(\w+)\s*(\[[^\]]*\])?\s*=?\s*$', decl)
                            if m: out.add(m.group(1))
            stack.append(kind); stmt_start = i+1
        elif c == '}':
            if stack: stack.pop()
            stmt_start = i+1
        elif c == ';':
            at_file = all(k in ('ns','anon') for k in stack)
            in_anon = 'anon' in stack
            decl = src[stmt_start:i].strip()
            if at_file and (in_anon or decl.startswith('static ')) and not decl.startswith(('using','typedef','namespace','#','return')):
                m = re.match(r'.*?\b(\w+)\s*(\[[^\]]*\])?\s*(=|\(|$)', decl, re.S)
                if m and m.group(1) not in ('const','static'): out.add(m.group(1))
            if at_file and in_anon and decl.startswith('using') and '=' in decl:
                out.add(decl.split()[1])
            stmt_start = i+1
        elif c == '#' :
            j = src.find('\n', i); j = n if j < 0 else j
            stmt_start = j+1; i = j
        i += 1
    return out

# target folder (relative to the root) -> sources, in the order CMake lists them
def folders():
    out = collections.OrderedDict()
    libs = [d for d in sorted(os.listdir(root)) if os.path.isfile(os.path.join(root, d, 'CMakeLists.txt'))
            and 'kavon_library(' in open(os.path.join(root, d, 'CMakeLists.txt')).read()]
    for d in libs:
        srcs = []
        for dp, _, fs in os.walk(os.path.join(root, d)):
            for f in fs:
                p = os.path.relpath(os.path.join(dp, f), root)
                if p.endswith('.cpp') and not p.endswith('/main.cpp') and '/tools/' not in p and '/plugin/' not in p:
                    srcs.append(p)
        out[d] = sorted(srcs)
    out['tests/support'] = sorted(s for s, (_, c) in commands.items()
                                  if s.startswith('tests/support/') and '/kavon_test_support.dir/' in c)
    out['bench'] = sorted('bench/' + f for f in os.listdir(os.path.join(root, 'bench'))
                          if f.startswith('bench_') and f.endswith('.cpp'))
    for d in sorted(os.listdir(os.path.join(root, 'tests'))):
        p = os.path.join(root, 'tests', d)
        if not os.path.isfile(os.path.join(p, 'CMakeLists.txt')) or 'kavon_tests(' not in open(os.path.join(p, 'CMakeLists.txt')).read():
            continue
        srcs = []
        for f in sorted(os.listdir(p)):
            if f.startswith('tst_') and f.endswith('.cpp'):
                text = open(os.path.join(p, f), encoding='utf-8', errors='replace').read()
                if re.search(r'^\s*QTEST_(GUILESS_)?MAIN\s*\(', text, re.M):
                    continue  # a program of its own
                srcs.append('tests/%s/%s' % (d, f))
        out['tests/' + d] = srcs
    return out

commands = {}
for e in json.load(open(os.path.join(build, 'compile_commands.json'))):
    commands[os.path.relpath(e['file'], root)] = (e['directory'], e['command'])

def pack(srcs):
    """Each source into the first group that has room and none of its names."""
    groups = []  # [sources, names]
    for s in srcs:
        n = names(os.path.join(root, s))
        for g in groups:
            if len(g[0]) < size and not (g[1] & n):
                g[0].append(s)
                g[1] |= n
                break
        else:
            groups.append([[s], set(n)])
    return [g[0] for g in groups]

def refused(group):
    """The first source of the group that its compile as one unit refuses, or None."""
    directory, command = commands[group[0]]
    fd, unit = tempfile.mkstemp(suffix='.cpp', prefix='unity-check-')
    with os.fdopen(fd, 'w') as f:
        for i, s in enumerate(group):
            if s.startswith('bench/'):
                # each benchmark is a program: its main is renamed in the
                # group, as the check target's unity sources do
                f.write('#undef main\n#define main kavon_unity_main_%d\n' % i)
            f.write('#include "%s"\n' % os.path.join(root, s))
    cmd = re.sub(r' -o \S+', ' ', command)
    cmd = re.sub(r' -c \S+', ' ', cmd) + ' -Wno-subobject-linkage -fsyntax-only ' + unit
    r = subprocess.run(cmd, shell=True, cwd=directory, capture_output=True, text=True)
    os.unlink(unit)
    if r.returncode == 0:
        return None
    for line in r.stderr.splitlines():
        m = re.match(r'(/[^:]+\.cpp):\d+:\d+: error', line)
        if m:
            p = os.path.relpath(m.group(1), root)
            if p in group:
                return p
    return group[-1]

def settle(group):
    group = list(group)
    alone = []
    while len(group) > 1:
        bad = refused(group)
        if bad is None:
            break
        group.remove(bad)
        alone.append(bad)
    return group, alone

result = collections.OrderedDict()
with ThreadPoolExecutor(max_workers=4) as pool:
    for folder, srcs in folders().items():
        srcs = [s for s in srcs if s in commands]
        groups = [g for g in pack(srcs)]
        settled = list(pool.map(settle, groups))
        # what left a group may still share one with others that left
        kept = [g for g, _ in settled if len(g) > 1]
        rest = [s for _, a in settled for s in a]
        while len(rest) > 1:
            more = list(pool.map(settle, pack(rest)))
            kept += [g for g, _ in more if len(g) > 1]
            again = [s for _, a in more for s in a]
            if len(again) == len(rest):
                break
            rest = again
        result[folder] = kept
        print('%s: %d sources in %d groups, %d alone' % (folder, len(srcs), len(kept), len(srcs) - sum(len(g) for g in kept)))

with open(os.path.join(root, 'cmake', 'kavon_unity_groups.cmake'), 'w') as f:
    f.write('# Written by tools/unity-groups.py: the unity groups of each folder\n'
            '# (cmake/kavon.cmake, KAVON_UNITY), one string a group, its sources\n'
            '# relative to the folder. A source named in none compiles alone.\n')
    for folder, groups in result.items():
        var = 'KAVON_UNITY_GROUPS_' + re.sub(r'[^A-Za-z0-9]', '_', folder)
        f.write('set(%s\n' % var)
        for g in groups:
            f.write('  "%s"\n' % ' '.join(os.path.relpath(s, folder) for s in g))
        f.write(')\n')
