#!/usr/bin/env python3
"""Writes shared/letter_case_table.h, the case folding of the letters beyond
ASCII that shared/letter_case.cpp applies: each letter's simple case fold
(one letter for one), else its lower case when that is one letter. Runs of
letters that fold by the same distance, one after another or every second
one (as upper and lower case alternate in Latin Extended-A), share a row.

    shared/letter_case_table.py > shared/letter_case_table.h
"""
import sys
import unicodedata


def folded(code):
    letter = chr(code)
    for form in (letter.casefold(), letter.lower()):
        if len(form) == 1:
            return ord(form)
    return code


def runs():
    rows = []
    for code in range(0x80, 0x110000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        delta = folded(code) - code
        if delta == 0:
            continue
        if rows:
            first, last, row_delta, step = rows[-1]
            if row_delta == delta and code - last == step:
                rows[-1] = (first, code, delta, step)
                continue
            if row_delta == delta and first == last and code - last == 2:
                rows[-1] = (first, code, delta, 2)
                continue
        rows.append((code, code, delta, 1))
    return rows


def main():
    rows = runs()
    print("// Written by shared/letter_case_table.py from Unicode "
          f"{unicodedata.unidata_version}; do not edit.")
    print("// Rows of {first, last, distance, step}: the letters first, first + step,")
    print("// ... up to last fold to the letter `distance` code points on.")
    print("#pragma once")
    print()
    print("#include <cstdint>")
    print()
    print("struct LetterCaseRun {")
    print("  uint32_t first;")
    print("  uint32_t last;")
    print("  int32_t distance;")
    print("  uint32_t step;")
    print("};")
    print()
    print(f"inline constexpr LetterCaseRun kLetterCaseRuns[{len(rows)}] = {{")
    for first, last, delta, step in rows:
        print(f"    {{0x{first:04X}, 0x{last:04X}, {delta}, {step}}},")
    print("};")
    return 0


if __name__ == "__main__":
    sys.exit(main())
