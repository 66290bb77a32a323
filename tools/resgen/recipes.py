"""Registry of drawing and sound recipes: small named functions in resources/recipes/*.py."""
from __future__ import annotations

import importlib
import os
import sys

_registry: dict[str, callable] = {}


def recipe(fn):
    """Registers a recipe under its function name."""
    if fn.__name__ in _registry:
        raise ValueError(f"recipe {fn.__name__} defined twice")
    _registry[fn.__name__] = fn
    return fn


def get(name: str):
    try:
        return _registry[name]
    except KeyError:
        raise KeyError(f"no recipe named {name!r}") from None


def load(directory: str):
    """Imports every recipe module of the directory; modules import each other by plain name."""
    if directory not in sys.path:
        sys.path.insert(0, directory)
    for file in sorted(os.listdir(directory)):
        if file.endswith(".py"):
            importlib.import_module(file[:-3])
