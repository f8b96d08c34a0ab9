#!/usr/bin/env python3
"""Prints "PASSED FAILED" from JUnit XML reports: ctest's (--output-junit) or GoogleTest's
(--gtest_output=xml). A test skipped counts as failed when --skipped-fail is given: there
the suite was meant to run for real."""
import sys
import xml.etree.ElementTree as ElementTree


def counts(path, skipped_fails):
    passed = failed = 0
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.find("skipped") is not None or case.get("result") == "skipped" \
                or case.get("status") in ("notrun", "disabled"):
            failed += 1 if skipped_fails else 0
        else:
            passed += 1
    return passed, failed


def main():
    args = sys.argv[1:]
    skipped_fails = "--skipped-fail" in args
    passed = failed = 0
    for path in (a for a in args if not a.startswith("--")):
        try:
            p, f = counts(path, skipped_fails)
        except (OSError, ElementTree.ParseError):
            p, f = 0, 1  # no report: the suite did not run to its end
        passed += p
        failed += f
    print(passed, failed)


main()
