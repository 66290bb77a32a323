"""Generates every resource of the game from resources/ into the output folder.

Incremental: each task's inputs (its resolved manifest entry and the generator's code) are
hashed; a task whose hash and outputs are unchanged is skipped. Outputs of removed entries
are deleted. Tasks run in parallel processes.
"""
from __future__ import annotations

import argparse
import hashlib
import json
import multiprocessing
import os
import sys
import time
import traceback

from . import builders, contact
from .manifest import Manifest, Task, search_roots

HERE = os.path.dirname(os.path.abspath(__file__))


def _code_hash(recipes_dir: str) -> str:
    h = hashlib.sha256()
    for folder in (HERE, recipes_dir):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".py"):
                with open(os.path.join(folder, name), "rb") as f:
                    h.update(name.encode() + b"\0" + f.read())
    return h.hexdigest()


def _task_hash(task: Task, code: str) -> str:
    return hashlib.sha256((code + task.key()).encode("utf-8")).hexdigest()


_worker_root = None


def _init(recipes_dir, faces, root):
    global _worker_root
    _worker_root = root
    builders.init_worker(recipes_dir, faces)


def _run(job):
    kind, payload = job
    try:
        if kind == "task":
            return payload.id, builders.run(payload, _worker_root), None
        folder, out = payload
        return folder, contact.make(os.path.join(_worker_root, folder), out), None
    except Exception:  # reported by the parent with the task's name
        return (payload.id if kind == "task" else payload[0]), None, traceback.format_exc()


def _load_cache(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def _write_index(path, tasks, results):
    """What the generator makes: files (also by search-path name) and sprite frames."""
    files, frames = set(), {}
    for t in tasks:
        for out in t.outputs:
            files.update(search_roots(out))
        for extra in results[t.id].get("files", []):
            files.update(search_roots(extra))
        for name in results[t.id].get("frames", {}):
            frames.setdefault(name, []).append(t.outputs[0])
    index = {"files": sorted(files), "frames": {k: sorted(v) for k, v in sorted(frames.items())},
             "tasks": {t.id: {"kind": t.kind, "outputs": t.outputs, **results[t.id]} for t in tasks}}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(index, f, indent=1, ensure_ascii=False)


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--resources", required=True, help="the resources/ source folder")
    ap.add_argument("--out", required=True, help="output folder (the game's Resources)")
    ap.add_argument("--work", required=True, help="folder for the cache, index and contact sheets")
    ap.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    ap.add_argument("--no-contact", action="store_true", help="skip the contact sheets")
    args = ap.parse_args(argv)

    start = time.monotonic()
    root, work = os.path.abspath(args.out), os.path.abspath(args.work)
    os.makedirs(root, exist_ok=True)
    os.makedirs(work, exist_ok=True)
    recipes_dir = os.path.join(os.path.abspath(args.resources), "recipes")
    manifest = Manifest(os.path.abspath(args.resources))
    tasks = manifest.tasks()
    code = _code_hash(recipes_dir)
    cache_path = os.path.join(work, "cache.json")
    cache = _load_cache(cache_path)

    results, todo = {}, []
    for t in tasks:
        h = _task_hash(t, code)
        old = cache.get(t.id)
        if old and old["hash"] == h and all(os.path.lexists(os.path.join(root, o)) for o in t.outputs):
            results[t.id] = old["result"]
        else:
            todo.append((t, h))

    # outputs no entry makes any more
    wanted = {o for t in tasks for o in t.outputs}
    for old in cache.values():
        for o in old.get("outputs", []):
            p = os.path.join(root, o)
            if o not in wanted and os.path.lexists(p):
                os.remove(p)

    changed_folders = {os.path.dirname(o) for t, _ in todo for o in t.outputs}
    contact_dir = os.path.join(work, "contact")
    folders = sorted({os.path.dirname(o) for t in tasks for o in t.outputs})
    contact_jobs = [] if args.no_contact else [
        ("contact", (f, os.path.join(contact_dir, (f or "root").replace("/", "_") + ".png")))
        for f in folders if f in changed_folders
        or not os.path.exists(os.path.join(contact_dir, (f or "root").replace("/", "_") + ".png"))]

    failures = []
    new_cache = {t.id: cache[t.id] for t in tasks if t.id in results}
    hashes = {t.id: h for t, h in todo}
    by_id = {t.id: t for t in tasks}
    if todo:
        # the slowest kinds first, so the pool stays busy to the end
        order = {"sound": 0, "skeleton": 1, "armature": 1, "sheet": 2, "image": 3}
        jobs = [("task", t) for t, _ in sorted(todo, key=lambda th: (order.get(th[0].kind, 9), th[0].id))]
        with multiprocessing.get_context("fork").Pool(
                max(1, args.jobs), _init, (recipes_dir, manifest.image_faces(), root)) as pool:
            for tid, result, err in pool.imap_unordered(_run, jobs):
                if err:
                    failures.append((tid, err))
                    continue
                results[tid] = result
                new_cache[tid] = {"hash": hashes[tid], "outputs": by_id[tid].outputs, "result": result}
            with open(cache_path, "w", encoding="utf-8") as f:
                json.dump(new_cache, f, indent=0, sort_keys=True)
            if not failures:
                for folder, made, err in pool.imap_unordered(_run, contact_jobs):
                    if err:
                        failures.append((f"contact sheet of {folder}", err))
    elif contact_jobs:
        _init(recipes_dir, manifest.image_faces(), root)
        for job in contact_jobs:
            folder, made, err = _run(job)
            if err:
                failures.append((f"contact sheet of {folder}", err))

    if failures:
        for tid, err in failures:
            print(f"resgen: {tid} failed:\n{err}", file=sys.stderr)
        return 1
    _write_index(os.path.join(work, "index.json"), tasks, results)
    print(f"resgen: {len(todo)} of {len(tasks)} tasks rebuilt in {time.monotonic() - start:.1f} s")
    return 0
