# Decodes SMS-SUBMIT PDUs (hexadecimal, service-centre octet first) with
# python3-gammu, links the parts of concatenated messages and prints one JSON
# object per message: number, text, number of parts, coding of the first part.
import binascii
import json
import sys

import gammu

messages = [gammu.DecodePDU(binascii.unhexlify(pdu), SMSC=True) for pdu in sys.argv[1:]]
result = []
for group in gammu.LinkSMS([[message] for message in messages]):
    decoded = gammu.DecodeSMS(group)
    if decoded:
        text = "".join(entry["Buffer"] or "" for entry in decoded["Entries"])
    else:
        text = "".join(message["Text"] for message in group)
    result.append({
        "number": group[0]["Number"],
        "text": text,
        "parts": len(group),
        "coding": group[0]["Coding"],
    })
print(json.dumps(result))
