#!/usr/bin/env python3
"""davaro-calc format=json against its text output: every command on its defaults and on the inputs of
every worked example of the verification register. The object is valid JSON and holds its schema; the
exit status and stderr are the text's; every result box, table cell and report of the text is in the
object with the same value; every number is the number its value shows.

    check_json.py DAVARO_CALC SCHEMA REGISTER
"""
import concurrent.futures
import csv
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

calc, schema_path, register = sys.argv[1:4]
schema = json.load(open(schema_path, encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

work = tempfile.mkdtemp()
env = {"HOME": work, "TMPDIR": work, "XDG_CONFIG_HOME": work + "/config", "XDG_DATA_HOME": work + "/data",
       "ODBCINI": work + "/odbc.ini", "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}


def run(args):
    done = subprocess.run([calc] + args, capture_output=True, env=env, timeout=120)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def number_of(value):
    match = re.match(r"[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?(?=$| |\()", value)
    return float(match.group(0)) if match else None


def usage_inputs(command):
    usage = run([command, "--help"])[1].split("\n\n")[0]
    return re.findall(r"\[([A-Za-z0-9_]+)=", usage)


def check(args):
    """Problems of one command line, as texts."""
    command = args[0]
    status, text, said = run(args)
    jstatus, jtext, jsaid = run(args + ["format=json"])
    where = " ".join(args)
    if (jstatus, jsaid) != (status, said):
        return [f"{where}: exit {jstatus} and stderr {jsaid!r}, the text's {status} and {said!r}"]
    if not text:
        return [] if not jtext else [f"{where}: JSON {jtext!r} where the text prints nothing"]
    problems = []
    lines = jtext.split("\n")
    if len(lines) != 2 or lines[1] != "":
        problems.append(f"{where}: not one line")
    try:
        obj = json.loads(jtext)
    except ValueError as error:
        return [f"{where}: no JSON: {error}"]
    for error in validator.iter_errors(obj):
        problems.append(f"{where}: schema: {error.message} at {list(error.path)}")
    if obj.get("command") != command:
        problems.append(f"{where}: command {obj.get('command')!r}")
    results = obj.get("results", [])
    for r in results:
        if r["number"] != number_of(r["value"]):
            problems.append(f"{where}: {r['name']}: number {r['number']} for the value {r['value']!r}")
    text_lines = text.split("\n")[:-1]
    if "columns" in obj:
        cells = [obj["columns"]] + obj["rows"]
        if ["\t".join(row) for row in cells] != text_lines:
            problems.append(f"{where}: columns and rows differ from the text's table")
    elif "report" in obj:
        if obj["report"] != text and obj["report"] != "".join(l + "\n" for l in text_lines if not re.match(r"[A-Za-z]\w*=", l)):
            problems.append(f"{where}: report differs from the text")
        # A symbol the report prints with its value: the same number.
        for r in results:
            if not r["symbol"] or r["number"] is None:
                continue
            match = re.search(r"(?<![\w\[])" + re.escape(r["symbol"]) + r"[=:]\s*([-+.\d]+)", obj["report"])
            if match and number_of(match.group(1)) != r["number"]:
                problems.append(f"{where}: {r['symbol']}: {r['value']}, the report prints {match.group(1)}")
    if command == "job":
        # Each page that printed its report has its object, in the job's order.
        sections = re.split(r"^== (\S+) ==\n", text, flags=re.M)[1:]
        printed = [name for name, body in zip(sections[::2], sections[1::2]) if body]
        if [p["command"] for p in obj.get("pages", [])] != printed:
            problems.append(f"{where}: pages {[p['command'] for p in obj.get('pages', [])]}, the text prints {printed}")
        return problems
    boxes = [l.split("=", 1) for l in text_lines if re.match(r"[A-Za-z]\w*=", l)]
    if "columns" not in obj and "report" not in obj:
        got = [[r["name"], r["value"]] for r in results[:len(boxes)]]
        if got != boxes:
            problems.append(f"{where}: boxes {got}, the text prints {boxes}")
    return problems


commands = re.findall(r"^  (\S+)", run(["--help"])[1].split("commands:\n")[1].split("\n\n")[0], re.M)
job = os.path.join(work, "defaults.davaro")
assert run(["job", "init", job])[0] == 0
lines = [["job", job], ["help", "fill"]]
lines += [[c] for c in commands if c != "job"]
with open(register, encoding="utf-8") as f:
    seen = set()
    for case in csv.DictReader(f):
        key = (case["command"], case["inputs"])
        if key not in seen:
            seen.add(key)
            lines.append([case["command"]] + case["inputs"].split())

problems = []
with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    for found in pool.map(check, lines):
        problems += found

# The inputs as used: every declared input, the given value, the field table's unit.
pipe = json.loads(run(["pipe", "D=108", "format=json"])[1])
if [i["name"] for i in pipe["inputs"]] != [n for n in usage_inputs("pipe") if n != "format"]:
    problems.append(f"pipe: inputs {pipe['inputs']}")
if {i["name"]: (i["value"], i["unit"]) for i in pipe["inputs"]}.get("D") != ("108", "mm"):
    problems.append(f"pipe D=108: {pipe['inputs']}")
# A printed box carries the symbol and unit of the sheet's result it shows, also where two boxes show
# the same text (wall's 0.000) or the box more digits than the sheet (roof-ribs).
for args, name, symbol, unit in [
        (["pipe"], "weight", "W", "kg"), (["pipe"], "volume", "V", "m³"),
        (["wall"], "shell", "δ", "mm"), (["wall"], "head", "δh", "mm"),
        (["roof-ribs"], "e2", "e2", "mm"), (["insertion"], "depth", "h", "mm"),
        (["head", "DN=1000", "thickness=10"], "weight", "", "kg")]:
    box = next((r for r in json.loads(run(args + ["format=json"])[1])["results"] if r["name"] == name), {})
    if (box.get("symbol"), box.get("unit"), bool(box.get("label"))) != (symbol, unit, True):
        problems.append(f"{' '.join(args)}: {name}: {box}")
fill = json.loads(run(["fill", "format=json"])[1])
if {i["name"]: i["unit"] for i in fill["inputs"]}.get("density") != "kg/m³":
    problems.append(f"fill: density's unit: {fill['inputs']}")
# A refusal: nothing on stdout, the text's message and status.
if run(["pipe", "D=x", "format=json"]) != run(["pipe", "D=x"]):
    problems.append("pipe D=x: the refusal differs from the text's")
if run(["pipe", "format=yaml"])[0] != 2:
    problems.append("pipe format=yaml is not refused")

for p in problems:
    print(p)
print(f"format=json: {len(lines)} command lines, {len(problems)} problems")
sys.exit(1 if problems else 0)
