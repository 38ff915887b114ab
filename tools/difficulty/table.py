"""Sums up the person-like bot's reports (one JSON per seed) into a table per level: first
attempts won, and the least and the median time to the first enemy at the hand."""
import json
import statistics
import sys


def main(levels, paths):
    wins = [0] * levels
    played = [0] * levels
    contacts = [[] for _ in range(levels)]
    for path in paths:
        with open(path, encoding="utf-8") as f:
            report = json.loads(f.read().strip().splitlines()[-1])
        for level in report["levels"]:
            i = level["index"]
            if i >= levels:
                continue
            played[i] += 1
            wins[i] += level["first_attempt_won"]
            if level["contact_seconds"] is not None:
                contacts[i].append(level["contact_seconds"])
    print(f"{len(paths)} seeds")
    print("level  first-attempt wins    contact min  median  (runs without contact)")
    for i in range(levels):
        c = contacts[i]
        rate = f"{wins[i]:3d}/{played[i]:<3d} {100 * wins[i] / played[i]:5.1f} %" if played[i] else "   not played"
        times = f"{min(c):6.1f} s {statistics.median(c):6.1f} s" if c else "     -        -  "
        print(f"{i + 1:5d}  {rate:>18}    {times}  ({played[i] - len(c)})")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2:])
