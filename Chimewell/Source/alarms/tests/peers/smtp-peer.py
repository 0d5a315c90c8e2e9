"""An SMTP server on 127.0.0.1 for the mail alarm tests (aiosmtpd).

smtp-peer.py none|starttls [CERT KEY]
Prints "ready PORT", then one JSON line per message taken: the recipient,
the subject header as sent, the decoded subject, the body and whether the
session was in TLS and authenticated. "refused@example.org" is refused.
With starttls, AUTH is only offered inside TLS and is required; the one
account is alice / wonderland.
"""
import asyncio
import email
import email.header
import json
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address == "refused@example.org":
            return "550 5.1.1 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content)
        raw_subject = message.get("Subject", "")
        subject = str(email.header.make_header(email.header.decode_header(raw_subject)))
        body = message.get_payload(decode=True).decode("utf-8")
        for rcpt in envelope.rcpt_tos:
            print(json.dumps({"rcpt": rcpt, "rawSubject": raw_subject, "subject": subject, "body": body,
                              "from": envelope.mail_from, "tls": session.ssl is not None,
                              "authenticated": bool(session.authenticated)}), flush=True)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b"alice" and auth_data.password == b"wonderland"
    return AuthResult(success=ok)


def main():
    mode = sys.argv[1]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    kwargs = {}
    if mode == "starttls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        kwargs = dict(tls_context=context, require_starttls=True, auth_require_tls=True,
                      authenticator=authenticator, auth_required=True)
    else:
        kwargs = dict(auth_require_tls=True)
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("ready %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


main()
