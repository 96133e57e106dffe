#!/usr/bin/env python3
"""Fails on a mutable static outside engine/base: a `static` or `thread_local` variable (in a
function, a class or a file) or a variable at namespace scope that is neither const, constexpr
nor an engine::PerRun / PerRunHook / PerRunEvent. Such a value outlives its run, so the next run
(a test, a restarted scene) sees the last one's listeners, hooks and numbers; per-run state
goes on the Runtime through engine/base/PerRun.h instead.

ALLOWED lists the few that are process-wide by nature, each with its reason: caches of read-only
content filled on first use, registries filled by static registrations before main, and what
must outlive every Runtime. A new entry needs as good a reason.
Usage: check_statics.py SOURCE_ROOT
"""
import pathlib
import re
import sys

FOLDERS = ("engine", "core", "state", "world", "site", "tenants", "business", "market", "story", "store",
           "network", "tools", "app")
EXEMPT = ("engine/base/",)  # where Runtime and PerRun themselves keep their storage

ALLOWED = {
    # Caches of designer data: read-only once loaded, the same for every run of the process.
    "engine/content/Definitions.h: shared": "each type's definitions, loaded once from content/",
    "engine/content/PrefabLibrary.cpp: shared": "the prefab library, loaded once from content/",
    "engine/content/PrefabLibrary.cpp: g_sharedLoadError": "the error of that one load, kept beside it",
    "engine/content/SceneLoader.cpp: cache": "parsed scene files; content does not change while running",
    "engine/anim/AnimatorController.cpp: m": "loaded animator controllers and the lock guarding that cache",
    "engine/anim/AnimatorController.cpp: d": "the folder that cache reads from, set before the first load",
    "engine/render/PrimitiveMesh.cpp: cache": "primitive meshes, built once and never changed",
    "engine/render/PrimitiveMesh.cpp: once": "guards that one build",
    "engine/render/TextureLibrary.cpp: library": "the pictures of content/textures, listed once per content folder",
    "state/items/ItemReference.cpp: shared": "the item list, loaded once from content/",
    "state/items/ItemReference.cpp: loaded": "marks that one load",
    "core/missions/MissionManager.cpp: shipped": "the shipped missions, loaded once from content/",
    "core/missions/MissionManager.cpp: loaded": "marks that one load",
    "store/products/GameProduct.cpp: shared": "the store's products, loaded once from content/",
    # Registries filled by static registrations before main and only read afterwards.
    "engine/content/ComponentRegistry.cpp: registry": "GRIYA_COMPONENT registrations",
    "engine/content/ContentTypes.cpp: types": "content folder registrations",
    "engine/content/Family.h: family": "GRIYA_FAMILY_MEMBER registrations",
    "engine/timeline/TrackKind.cpp: table": "timeline track kinds, registered statically",
    "engine/physics/LayerMask.cpp: names": "the project's physics layer names",
    "engine/render/IconModels.cpp: lookup": "the sprite-to-model lookup, installed by a static registration",
    "state/data/SaveRecords.cpp: records": "GRIYA_SAVE_RECORD registrations",
    "state/startup/StartupHooks.cpp: hooks": "GRIYA_STARTUP_HOOK registrations",
    "state/actions/Actions.cpp: types": "GRIYA_ACTION registrations",
    "state/items/InventoryItem.cpp: add": "where bought items go, set by the storage's static registration",
    # What belongs to the process, not to a run.
    "engine/content/ContentRoot.cpp: p": "the content folder, chosen for the process before anything loads",
    "state/startup/Startup.cpp: g_exitRequested": "set by a signal handler, which has no Runtime",
    "state/startup/Startup.cpp: g_lockFd": "the lock on the data folder, held for the process",
    "state/startup/Startup.cpp: g_setAside": "the folder a broken save was moved to, reported at exit",
    "state/startup/GameInit.cpp: failed": "read by main after the run's Runtime is gone (exit status)",
    "engine/window/UiRenderer.cpp: g_screenHeight": "scratch of the one draw call in progress, set at its start",
    "engine/nav/NavWorld.cpp: f": "a scratch query filter, refilled on every call on its thread",
    "engine/nav/NavWorld.cpp: s": "the bake folder, chosen for the process (guarded by its mutex)",
    "engine/nav/BakeFile.cpp: counter": "an atomic count that names each writer's temporary file",
    "state/startup/Startup.cpp: g_dirLockFd": "the lock on the data folder itself, held for the process",
}

STRING = re.compile(r'R"([^(\s]*)\((.*?)\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
PREPROCESSOR = re.compile(r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.M)
ACCESS = re.compile(r'^(?:(?:public|private|protected)\s*:\s*)+')
ATTRIBUTE = re.compile(r'\[\[[^\]]*\]\]\s*')
SKIP_START = re.compile(r'^(?:using|typedef|friend|return|namespace|static_assert|enum|class|struct|union|'
                        r'extern|concept|goto|break|continue|delete|throw|co_return|co_yield|case|default|else|do)\b')
PER_RUN = re.compile(r'\bPerRun(?:Hook|Event)?\s*<')


def blank(m):
    """Keeps line breaks (for line numbers) and drops everything else of a match."""
    return re.sub(r'[^\n]', ' ', m.group(0))


def clean(text):
    # Strings before comments so that "//" inside a string is no comment; a comment holding a
    # quote is rare and harmless here.
    text = STRING.sub(lambda m: '""' + blank(m)[2:], text)
    text = COMMENT.sub(blank, text)
    return PREPROCESSOR.sub(blank, text)


def strip_angles(s):
    out, depth = [], 0
    for ch in s:
        if ch == '<':
            depth += 1
        elif ch == '>' and depth:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def variable(stmt, scope):
    """The name of a mutable variable this statement defines at this scope, or None."""
    s = ' '.join(stmt.split())
    s = ACCESS.sub('', s)
    s = ATTRIBUTE.sub('', s)
    if s.startswith('template'):
        s = strip_angles(s[len('template'):]).strip()
    if not s or SKIP_START.match(s):
        return None
    head = s
    for stop in ('=', '{'):
        at = head.find(stop)
        if at >= 0:
            head = head[:at]
    words = re.findall(r'[A-Za-z_]\w*', strip_angles(head))
    is_static = 'static' in words or 'thread_local' in words
    if scope in ('class', 'fn') and not is_static:
        return None
    if '(' in strip_angles(head) or ')' in strip_angles(head):
        return None  # a function, a call, a macro
    if 'constexpr' in words or 'const' in words or 'consteval' in words or PER_RUN.search(head):
        return None
    if 'operator' in words or not words:
        return None
    name = re.findall(r'([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$', strip_angles(head).strip())
    if not name or len(words) < 2:
        return None  # an expression statement, not a declaration
    return name[0]


def scan(path, text):
    """Yields (line, name) of every mutable static in a file."""
    text = clean(text)
    stack = []  # entries: (kind, saved statement, saved start, saved paren depth)
    stmt, start, paren = '', None, 0

    def scope():
        if not stack:
            return 'ns'
        return 'fn' if stack[-1][0] == 'lambda' else stack[-1][0]

    i = 0
    while i < len(text):
        ch = text[i]
        if stack and stack[-1][0] == 'init':
            if ch == '{':
                stack.append(('init', stmt, start, paren))
            elif ch == '}':
                stack.pop()
                if not stack or stack[-1][0] != 'init':
                    stmt += '{}'
            i += 1
            continue
        if ch == '(':
            paren += 1
        elif ch == ')':
            paren = max(0, paren - 1)
        if ch == '{':
            s = ACCESS.sub('', ' '.join(stmt.split()))
            here = scope()
            if paren > 0:
                stack.append(('lambda', stmt, start, paren))
                stmt, start, paren = '', None, 0
            elif re.search(r'\bnamespace\b', s) or s in ('extern', 'extern ""'):
                stack.append(('ns', '', None, 0))
                stmt, start = '', None
            elif re.search(r'\b(class|struct|union|enum)\b', s) and '(' not in s and '=' not in s:
                stack.append(('class', '', None, 0))
                stmt, start = '', None
            elif s and here in ('ns', 'class') and ('=' in s or '(' not in strip_angles(s)) and \
                    not re.search(r'\b(requires|operator)\b', s):
                stack.append(('init', stmt, start, paren))
            elif s and here == 'fn' and re.match(r'(static|thread_local)\b', ATTRIBUTE.sub('', s)):
                stack.append(('init', stmt, start, paren))
            else:
                stack.append(('fn', '', None, 0))
                stmt, start = '', None
        elif ch == '}':
            if stack:
                kind, saved, saved_start, saved_paren = stack.pop()
                if kind == 'lambda':
                    stmt, start, paren = saved + '{}', saved_start, saved_paren
                else:
                    stmt, start = '', None
        elif ch == ';' and paren == 0:
            name = variable(stmt, scope())
            if name:
                yield text.count('\n', 0, start if start is not None else i) + 1, name
            stmt, start = '', None
        else:
            if start is None and not ch.isspace():
                start = i
            stmt += ch
        i += 1


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults, seen = [], set()
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            if rel.startswith(EXEMPT):
                continue
            for line, name in scan(rel, path.read_text(encoding="utf-8", errors="replace")):
                key = f"{rel}: {name}"
                if key in ALLOWED:
                    seen.add(key)
                    continue
                faults.append(f"{rel}:{line}: mutable static \"{name}\"")
    for f in faults:
        print(f)
    if faults:
        print(f"check_statics: {len(faults)} mutable static(s) outside engine/base: make each an engine::PerRun"
              " (engine/base/PerRun.h), or a constant", file=sys.stderr)
        return 1
    print(f"check_statics: no mutable statics outside engine/base but the {len(seen)} allowed ones")
    return 0


if __name__ == "__main__":
    sys.exit(main())
