#!/usr/bin/env python3
"""Prints "PASSED FAILED" from JUnit XML reports: ctest's (--output-junit) or GoogleTest's
(--gtest_output=xml). A test skipped counts as failed when --skipped-fail is given: there
the suite was meant to run for real. With --names-to FILE, the name of each failed test (or
of each report that is missing) is added to FILE, one a line."""
import sys
import xml.etree.ElementTree as ElementTree


def failed_cases(path, skipped_fails):
    passed, failed = 0, []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name = ".".join(filter(None, (case.get("classname"), case.get("name"))))
        if case.find("failure") is not None or case.find("error") is not None:
            failed.append(name)
        elif case.find("skipped") is not None or case.get("result") == "skipped" \
                or case.get("status") in ("notrun", "disabled"):
            if skipped_fails:
                failed.append(name + " (skipped)")
        else:
            passed += 1
    return passed, failed


def main():
    args = sys.argv[1:]
    skipped_fails = "--skipped-fail" in args
    names_to = None
    if "--names-to" in args:
        at = args.index("--names-to")
        names_to = args[at + 1]
        del args[at:at + 2]
    passed, failed = 0, []
    for path in (a for a in args if not a.startswith("--")):
        try:
            p, f = failed_cases(path, skipped_fails)
        except (OSError, ElementTree.ParseError):
            p, f = 0, ["no report in " + path + ": the suite did not run to its end"]
        passed += p
        failed += f
    if names_to and failed:
        with open(names_to, "a", encoding="utf-8") as out:
            out.writelines(name + "\n" for name in failed)
    print(passed, len(failed))


main()
