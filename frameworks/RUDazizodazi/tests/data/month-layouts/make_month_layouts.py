#!/usr/bin/env python3
"""Writes the expected month layouts: for each month and first weekday
(1 Sunday to 7 Saturday), six rows of seven day numbers, -1 outside the month."""
import calendar
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MONTHS = [(2024, m) for m in range(1, 13)] + [(2015, 2), (2026, 2), (2021, 2), (1999, 12), (2000, 2)]

for year, month in MONTHS:
    for first in range(1, 8):
        weeks = calendar.Calendar((first + 5) % 7).monthdayscalendar(year, month)
        rows = [[d if d else -1 for d in week] for week in weeks]
        # Blank rows of a month that spans fewer than six weeks.
        while len(rows) < 6:
            rows.append([-1] * 7)
        name = os.path.join(HERE, f"{year:04d}-{month:02d}-first{first}.txt")
        with open(name, "w") as f:
            for row in rows:
                f.write(" ".join(str(d) for d in row) + "\n")
