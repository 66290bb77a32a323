#!/usr/bin/python3
"""HTTP server for the network tests, on 127.0.0.1 and a free port.

Prints "PORT <n>" once it listens, then serves until it is terminated or its standard input closes:
  /ok                 200 "hello"
  /echo               200 with the method, the X-Test header and the request body
  /status/<code>      that status with the body "status <code>"
  /stall/<seconds>    waits, then 200 "late"
  /large/<bytes>      200 with that many bytes of the pattern 0123456789
  /endless/<bytes/s>  200 with a body of that pattern that never ends, sent at about that rate
  /reply/<base64url>  200 with the decoded bytes (unpadded URL-safe Base64, may be empty)
  /padded/<bytes>/<base64url>  as /reply, the body filled up with spaces to that many bytes
  /headers/<bytes>    200 "hello" after header lines of about that many bytes in all
  /last               200 with "<method> <body>" of the last request to any other path
  /arrived/<base64url> 200 "arrived" once a request for that path (query included) has come in, at
                      once or whenever it comes
A query ("/ok?first") leaves the answer as it is: it tells requests apart for /arrived.
"""
import base64
import http.server
import os
import sys
import threading
import time

# A whole number of patterns, so that a body sent in such blocks continues the pattern throughout.
BLOCK = b"0123456789" * 6554


def decoded(encoded):
    return base64.urlsafe_b64decode(encoded + "=" * (-len(encoded) % 4))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in two writes; without this each answer waits for a delayed ACK.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def handle(self):
        try:
            super().handle()
        except ConnectionResetError:
            pass  # a client that cut an answer off

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def answer_with_headers(self, size):
        self.send_response(200)
        line = 0
        while size > 0:
            self.send_header("X-Filler-%d" % line, "x" * 1000)
            size -= 1000
            line += 1
        self.send_header("Content-Length", "5")
        self.end_headers()
        try:
            self.wfile.write(b"hello")
        except (BrokenPipeError, ConnectionResetError):
            pass

    # Sent as it is made: the headers leave at once, however large the body.
    def stream(self, size):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        try:
            while size > 0:
                self.wfile.write(BLOCK[:size])
                size -= len(BLOCK)
        except (BrokenPipeError, ConnectionResetError):
            pass

    # No length and no end: the client reads until it gives up or the connection closes.
    def stream_endlessly(self, bytes_per_second):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        started = time.monotonic()
        sent = 0
        try:
            while True:
                self.wfile.write(BLOCK)
                sent += len(BLOCK)
                ahead = sent / bytes_per_second - (time.monotonic() - started)
                if ahead > 0:
                    time.sleep(ahead)
        except (BrokenPipeError, ConnectionResetError):
            pass

    last_request = b""
    arrived = set()
    arrival = threading.Condition()

    def wait_for_arrival(self, encoded):
        path = decoded(encoded).decode()
        with Handler.arrival:
            Handler.arrival.wait_for(lambda: path in Handler.arrived)
        self.answer(200, b"arrived")

    def handle_any(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if parts[0] == "last":
            self.answer(200, Handler.last_request)
            return
        if parts[0] == "arrived":
            self.wait_for_arrival(parts[1])
            return
        with Handler.arrival:
            Handler.arrived.add(self.path)
            Handler.arrival.notify_all()
        Handler.last_request = self.command.encode() + b" " + body
        if parts[0] == "ok":
            self.answer(200, b"hello")
        elif parts[0] == "echo":
            header = (self.headers.get("X-Test") or "").encode()
            self.answer(200, self.command.encode() + b"|" + header + b"|" + body)
        elif parts[0] == "status":
            self.answer(int(parts[1]), b"status " + parts[1].encode())
        elif parts[0] == "stall":
            time.sleep(float(parts[1]))
            self.answer(200, b"late")
        elif parts[0] == "large":
            self.stream(int(parts[1]))
        elif parts[0] == "endless":
            self.stream_endlessly(int(parts[1]))
        elif parts[0] == "reply":
            self.answer(200, decoded(parts[1] if len(parts) > 1 else ""))
        elif parts[0] == "padded":
            body = decoded(parts[2] if len(parts) > 2 else "")
            self.answer(200, body.ljust(int(parts[1]), b" "))
        elif parts[0] == "headers":
            self.answer_with_headers(int(parts[1]))
        else:
            self.answer(404, b"unknown")

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


def exit_when_stdin_closes():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    threading.Thread(target=exit_when_stdin_closes, daemon=True).start()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
