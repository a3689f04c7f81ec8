"""Runs the browser tests in a shuffled order: the classes (of every module)
one after another, each class's tests among themselves, to show that no test
relies on another having run before it. The order's seed is printed; give it
again to repeat that order.

    shuffled.py [SEED] [MODULE...]     all modules unless given, e.g. test_reading

Needs the environment that scripts/test-web sets (scripts/test-web --shuffle
[SEED] runs this)."""

import os
import random
import sys
import unittest


def cases(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from cases(test)
        else:
            yield test


def shuffled_suite(seed, modules):
    loader = unittest.defaultTestLoader
    if modules:
        found = loader.loadTestsFromNames(modules)
    else:
        found = loader.discover(os.path.dirname(os.path.abspath(__file__)), pattern="test_*.py")
    by_class = {}
    for case in cases(found):
        by_class.setdefault(type(case), []).append(case)
    order = random.Random(seed)
    classes = list(by_class.values())
    order.shuffle(classes)
    suite = unittest.TestSuite()
    for tests in classes:
        order.shuffle(tests)
        suite.addTests(tests)
    return suite


def main(arguments):
    seed = random.randrange(1 << 32)
    if arguments and arguments[0].isdigit():
        seed = int(arguments.pop(0))
    print(f"shuffled.py: the tests in the order of seed {seed}", file=sys.stderr)
    result = unittest.TextTestRunner(verbosity=2).run(shuffled_suite(seed, arguments))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
