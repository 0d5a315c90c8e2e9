#!/usr/bin/env python3
"""Writes the expected occurrences of each series split with python3-dateutil.

Each case is a series (zone, start, rule) cut at one of its occurrences: the
old series keeps the rule's occurrences before the cut, the new one the rest.
Run from this folder; it rewrites the .txt files beside it.
"""
from datetime import datetime, timezone
from zoneinfo import ZoneInfo

from dateutil.rrule import rrulestr

CASES = {
    "monthly-last-friday-count": ("Europe/Berlin", "2024-01-26T09:00:00", "FREQ=MONTHLY;BYDAY=-1FR;COUNT=6",
                                  "2024-03-29T09:00:00", "2025-01-01T00:00:00"),
    "daily-until-over-summer-time": ("Europe/Berlin", "2024-03-25T10:00:00", "FREQ=DAILY;UNTIL=20240410T080000Z",
                                     "2024-03-31T10:00:00", "2024-05-01T00:00:00"),
    "weekly-two-days-never": ("America/New_York", "2024-01-01T08:30:00", "FREQ=WEEKLY;BYDAY=MO,WE",
                              "2024-01-17T08:30:00", "2024-02-15T00:00:00"),
    "yearly-interval-count": ("Asia/Tokyo", "2020-02-29T12:00:00", "FREQ=YEARLY;INTERVAL=1;BYMONTH=2;BYMONTHDAY=-1;COUNT=5",
                              "2022-02-28T12:00:00", "2030-01-01T00:00:00"),
}


def utc(moment):
    return moment.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


for name, (zone, start, rule, cut, window_end) in CASES.items():
    tz = ZoneInfo(zone)
    dtstart = datetime.fromisoformat(start).replace(tzinfo=tz)
    cut_at = datetime.fromisoformat(cut).replace(tzinfo=tz)
    end_at = datetime.fromisoformat(window_end).replace(tzinfo=tz)
    starts = [s for s in rrulestr(rule, dtstart=dtstart) if s < end_at] if "COUNT" in rule or "UNTIL" in rule \
        else list(rrulestr(rule, dtstart=dtstart).between(dtstart, end_at, inc=True))
    old = [s for s in starts if s < cut_at]
    new = [s for s in starts if s >= cut_at]
    with open(name + ".txt", "w") as out:
        out.write(f"TZID {zone}\nDTSTART {start}\nRRULE {rule}\nCUT {cut}\nEND {window_end}\n")
        out.write("OLD " + " ".join(utc(s) for s in old) + "\n")
        out.write("NEW " + " ".join(utc(s) for s in new) + "\n")
