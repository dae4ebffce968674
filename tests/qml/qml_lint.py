#!/usr/bin/env python3
"""qmllint over every QML module of the source tree, each file with its own imports; fails on
the findings that mean a view reads or sets something that is not there: unqualified access,
missing required properties, unknown properties, and on imports qmllint cannot make (it checks
nothing past them). Fails too on a file that imports one of the program's modules that its own
module may not import, or that belongs to no module. Other findings are counted, not failed on.

    qml_lint.py PATHS SUPPRESSIONS
    qml_lint.py PATHS SUPPRESSIONS --probe URI FILE

The second form checks only the imports of FILE as if it were a file of module URI.

PATHS is written by CMake (key=value lines: qmllint, sources, import, resource, and
`module=URI|source folder|build folder|modules it may import, by commas`).
SUPPRESSIONS holds lines `file name or * | message pattern | reason`; the pattern is a
regular expression searched in qmllint's message. Files are matched by name, never by
folder, so that they can move.
"""
import fnmatch
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# qmllint 6.4 has no category in its JSON output, so findings are told apart by their text.
# It files a handler for a signal that does not exist under unqualified access.
KINDS = [
    ("unqualified", re.compile(r"^Unqualified access|^no matching signal found for handler")),
    ("required", re.compile(r"required property", re.IGNORECASE)),
    ("unknown property", re.compile(
        r'^Binding assigned to "[^"]*", but no property'
        r'|^(Property|Member) "[^"]*" not found on type'
        r"|^unknown (grouped|attached) property scope"
        r"|^Could not find property")),
    ("wall", re.compile(r"^imports \S+, which \S+ does not name$")),
    ("import", re.compile(r"Did you add all import paths|^Failed to import|^Warnings occurred while importing"
                          r"|^Failed to find the following builtins")),
]
# One of each kind the views must not have, so that new wording in qmllint cannot turn the
# check off unseen.
FIXTURE = Path(__file__).resolve().parent / "fixtures" / "Faults.qml"
FIXTURE_KINDS = {"unqualified", "required", "unknown property"}


PROGRAM_MODULE = re.compile(r"^\s*import\s+(QuillBay\.Teacher(?:\.\w+)*)\b", re.MULTILINE)


def read_paths(path):
    paths = {"import": [], "resource": [], "module": []}
    for line in Path(path).read_text().splitlines():
        if "=" not in line:
            continue
        key, value = line.split("=", 1)
        if isinstance(paths.get(key), list):
            paths[key].append(value)
        else:
            paths[key] = value
    return paths


def read_suppressions(path):
    suppressions = []
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        parts = line.split(" | ", 1)
        rest = parts[1].rsplit(" | ", 1) if len(parts) == 2 else []
        if len(rest) != 2 or not rest[1].strip():
            sys.exit(f"{path}:{number}: want `file name or * | message pattern | reason`")
        name, pattern, reason = parts[0].strip(), rest[0].strip(), rest[1].strip()
        if "/" in name:
            sys.exit(f"{path}:{number}: a file is named without its folder: {name}")
        suppressions.append({"where": f"{Path(path).name}:{number}", "name": name,
                             "pattern": re.compile(pattern), "reason": reason, "used": 0})
    return suppressions


def lint(paths, files, cwd, with_module):
    """qmllint's findings per file, as its JSON report gives them."""
    command = [paths["qmllint"], "--bare"]
    for directory in paths["import"]:
        command += ["-I", directory]
    for resource in paths["resource"] if with_module else []:
        command += ["--resource", resource]
    with tempfile.TemporaryDirectory() as scratch:
        report = Path(scratch) / "qmllint.json"
        # qmllint exits non-zero on any warning; what counts is read from its report.
        run = subprocess.run(command + ["--json", str(report)] + files, cwd=cwd,
                             capture_output=True, text=True)
        if not report.is_file():
            sys.exit(f"qmllint wrote no report (exit {run.returncode}):\n{run.stderr}")
        return json.loads(report.read_text())["files"]


def read_modules(paths):
    modules = []
    for line in paths["module"]:
        uri, folder, output, imports = line.split("|")
        modules.append({"uri": uri, "folder": Path(folder), "output": Path(output),
                        "imports": set(filter(None, imports.split(",")))})
    return modules


def module_of(filename, modules):
    """The module whose folder holds the file, the innermost one."""
    holders = [m for m in modules if Path(filename).is_relative_to(m["folder"])]
    return max(holders, key=lambda m: len(m["folder"].parts), default=None)


def walls(filename, module):
    """(kind, message, line, column) of each import of a program module that `module` may not
    import: the QML side of the layers' walls."""
    text = Path(filename).read_text()
    for match in PROGRAM_MODULE.finditer(text):
        uri = match.group(1)
        if uri != module["uri"] and uri not in module["imports"]:
            line = text.count("\n", 0, match.start()) + 1
            yield "wall", f"imports {uri}, which {module['uri']} does not name", line, 1


EXPORT = re.compile(r'"(QuillBay\.Teacher\.\w+)/(\w+) [\d.]+"')
# Where a file names a type: a property's type, an object it makes, an enum or singleton it reads.
TYPE_USE = re.compile(r"\bproperty\s+(\w+)\s+\w+|^\s*([A-Z]\w*)\s*\{|\b([A-Z]\w*)\.[A-Za-z]", re.MULTILINE)


def exported_types(modules):
    """The C++ types each program module registers, by their QML names."""
    types = {}
    for module in modules:
        for qmltypes in module["output"].glob("*.qmltypes"):
            for uri, name in EXPORT.findall(qmltypes.read_text()):
                types[name] = uri
    return types


def unimported(filename, types):
    """(kind, message, line, column) of each use of a program module's C++ type whose module the
    file does not import. qmllint 6.4 sees them through the modules the file's own qmldir names;
    the engine does not, and the page fails to load ("X is not a type")."""
    text = Path(filename).read_text()
    imported = set(PROGRAM_MODULE.findall(text))
    code = re.sub(r"//[^\n]*", "", text)
    reported = set()
    for match in TYPE_USE.finditer(code):
        name = next(group for group in match.groups() if group)
        uri = types.get(name)
        if uri and uri not in imported and name not in reported:
            reported.add(name)
            line = code.count("\n", 0, match.start()) + 1
            yield "import", f"uses {name} of {uri} without importing it", line, 1


def probe(modules, uri, filename):
    module = next((m for m in modules if m["uri"] == uri), None)
    if not module:
        sys.exit(f"no module {uri}")
    found = list(walls(filename, module))
    for _, message, line, _ in found:
        print(f"{Path(filename).name}:{line}: wall: {message}")
    return 1 if found else 0


def named(message, warning, lines):
    """qmllint 6.4 does not say what an unqualified access reads: add the name from the source,
    so that a suppression can name it."""
    if message != "Unqualified access" or "line" not in warning:
        return message
    start = warning["column"] - 1
    name = lines[warning["line"] - 1][start:start + warning["length"]]
    return f'{message} to "{name}"'


def findings(result):
    """(kind or None, message, line, column) of every finding of one file."""
    lines = Path(result["filename"]).read_text().splitlines()
    for warning in result["warnings"]:
        message = named(warning["message"].strip(), warning, lines)
        kind = "syntax" if warning["type"] == "critical" else next(
            (kind for kind, pattern in KINDS if pattern.search(message)), None)
        yield kind, message, warning.get("line", 0), warning.get("column", 0)


def main():
    if len(sys.argv) not in (3, 6) or (len(sys.argv) == 6 and sys.argv[3] != "--probe"):
        sys.exit(__doc__)
    paths = read_paths(sys.argv[1])
    suppressions = read_suppressions(sys.argv[2])
    modules = read_modules(paths)
    if len(sys.argv) == 6:
        return probe(modules, sys.argv[4], sys.argv[5])
    sources = Path(paths["sources"])
    root = sources.parent

    fixture_kinds = {kind for result in lint(paths, [str(FIXTURE)], FIXTURE.parent, False)
                     for kind, *_ in findings(result)}
    if not FIXTURE_KINDS <= fixture_kinds:
        sys.exit(f"qmllint no longer reports, in words this check knows, the faults of {FIXTURE.name}: "
                 f"{', '.join(sorted(FIXTURE_KINDS - fixture_kinds))}")

    for module in modules:
        if not (module["output"] / "qmldir").is_file():
            sys.exit(f"no qmldir in {module['output']}: build the app target first")
    files = sorted(str(p) for p in sources.rglob("*.qml"))
    if not files:
        sys.exit(f"no QML file under {sources}")

    types = exported_types(modules)
    seen = set()
    failures, others, suppressed = [], 0, 0
    for result in lint(paths, files, sources, True):
        filename = result["filename"]
        seen.add(filename)
        module = module_of(filename, modules)
        if not module:
            failures.append(f"{Path(filename).relative_to(root)}: belongs to no QML module")
            continue
        for kind, message, line, column in [*findings(result), *walls(filename, module),
                                            *unimported(filename, types)]:
            if kind is None:
                others += 1
                continue
            rule = next((s for s in suppressions if fnmatch.fnmatchcase(Path(filename).name, s["name"])
                         and s["pattern"].search(message)), None)
            if rule and kind != "syntax":
                rule["used"] += 1
                suppressed += 1
                continue
            failures.append(f"{Path(filename).relative_to(root)}:{line}:{column}: {kind}: {message}")

    for filename in sorted(set(files) - seen):
        failures.append(f"{Path(filename).relative_to(root)}: qmllint gave no result for this file")

    for line in failures:
        print(line)
    for rule in suppressions:
        if not rule["used"]:
            print(f"{rule['where']}: suppression matched nothing: {rule['pattern'].pattern}")
    print(f"qml_lint: {len(modules)} modules, {len(files)} files, {len(failures)} failing, "
          f"{suppressed} suppressed, {others} other findings not checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
