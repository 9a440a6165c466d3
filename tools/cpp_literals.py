"""Helpers shared by the generators that compile data tables into C++."""
import os


def literal(text):
    """A number as written in a data file, as a 32-bit C++ literal ("8" -> "8.0f")."""
    v = text if any(c in text for c in ".eE") else text + ".0"
    if "e" in v or "E" in v:
        mant = v.lower().split("e")[0]
        if "." not in mant:
            v = v.lower().replace("e", ".0e", 1)
    return v + "f"


def write_if_changed(path, text):
    """Leaves a file untouched when its text is unchanged, so a rebuild stays small."""
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)
