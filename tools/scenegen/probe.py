"""Asks a built game which component types, fields and operations it knows, and leaves out the rest."""
import json
import os
import re
import shutil
import subprocess
import tempfile


def walk_components(node, fn):
    for c in node.get("components", []):
        fn(c)
    for ch in node.get("children", []):
        walk_components(ch, fn)


def roots_of(doc):
    return doc["objects"] if "objects" in doc else [doc["object"]]


def wanted(docs):
    """Every component type with the fields set on it, and every operation bound in a call list."""
    fields, methods = {}, {}

    def note_calls(value):
        if isinstance(value, list):
            for v in value:
                if isinstance(v, dict) and "target" in v and ":" in v["target"]:
                    methods.setdefault(v["target"].split(":", 1)[1], set()).add(v["method"])

    def visit(c):
        fields.setdefault(c["type"], set()).update(c.get("fields", {}).keys())
        for v in c.get("fields", {}).values():
            note_calls(v)

    for doc in docs.values():
        for root in roots_of(doc):
            walk_components(root, visit)
    for m in methods:
        fields.setdefault(m, set())
    return fields, methods


def probe(steelfall, fields, methods):
    """Asks the build which of the wanted types, fields and operations it lacks."""
    objects = []
    for t, fs in sorted(fields.items()):
        objects.append({"name": "P_" + t, "components": [{"type": t, "fields": {f: None for f in sorted(fs)}}]})
    for t, ms in sorted(methods.items()):
        for m in sorted(ms):
            objects.append({"name": "M_%s_%s" % (t, m), "components": [
                {"type": "Button", "fields": {"onClick": [{"target": "/P_%s:%s" % (t, t), "method": m}]}}]})
    tmp = tempfile.mkdtemp(prefix="steelfall-probe-")
    try:
        os.makedirs(os.path.join(tmp, "scenes"))
        with open(os.path.join(tmp, "scenes", "ZzProbe.json"), "w") as f:
            json.dump({"scene": "ZzProbe", "objects": objects}, f)
        run = subprocess.run([steelfall, "validate", "--content", tmp], capture_output=True, text=True)
        out = run.stdout + run.stderr
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    missing_types, missing_fields, missing_methods = set(), set(), set()
    for line in out.splitlines():
        if "ZzProbe.json" not in line:
            continue
        m = re.search(r": /P_([^:]+): ([^:.]+): unknown type", line)
        if m:
            missing_types.add(m.group(2))
            continue
        m = re.search(r": /P_[^:]+: ([^:.]+)\.([^:]+): unknown field", line)
        if m:
            missing_fields.add((m.group(1), m.group(2)))
            continue
        m = re.search(r": /M_[^:]+: Button\.onClick: \[0\]: (\S+) has no operation \"([^\"]+)\"", line)
        if m:
            missing_methods.add((m.group(1), m.group(2)))
            continue
        m = re.search(r": /M_[^:]+: Button\.onClick: \[0\]: unknown type \"([^\"]+)\"", line)
        if m:
            missing_types.add(m.group(1))
    return missing_types, missing_fields, missing_methods


def prune(docs, missing_types, missing_fields, missing_methods):
    """Leaves out what the build lacks; returns, per document, what was left out."""
    left_out = {}

    def names_missing_type(v):
        return isinstance(v, str) and v.startswith("/") and ":" in v and v.split(":", 1)[1] in missing_types

    def keep_call(v):
        if not isinstance(v, dict) or "target" not in v or ":" not in v["target"]:
            return True
        t = v["target"].split(":", 1)[1]
        return t not in missing_types and (t, v["method"]) not in missing_methods

    for key, doc in docs.items():
        notes = set()

        def visit(node):
            kept = []
            for c in node.get("components", []):
                t = c["type"]
                if t in missing_types:
                    notes.add("component " + t)
                    continue
                fs = c.get("fields", {})
                for f in list(fs):
                    v = fs[f]
                    if (t, f) in missing_fields:
                        notes.add("field %s.%s" % (t, f))
                        del fs[f]
                    elif names_missing_type(v):
                        notes.add("field %s.%s" % (t, f))
                        del fs[f]
                    elif isinstance(v, list):
                        kept_items = [x for x in v if keep_call(x) and not names_missing_type(x)]
                        if len(kept_items) != len(v):
                            notes.add("part of %s.%s" % (t, f))
                        fs[f] = kept_items
                if not fs:
                    c.pop("fields", None)
                kept.append(c)
            if "components" in node:
                node["components"] = kept
                if not kept:
                    del node["components"]
            for ch in node.get("children", []):
                visit(ch)

        for root in roots_of(doc):
            visit(root)
        left_out[key] = sorted(notes)
    return left_out
