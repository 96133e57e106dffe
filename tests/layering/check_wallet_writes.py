#!/usr/bin/env python3
"""Fails when game code outside the wallet itself changes a balance directly.

A player's change of money or diamonds is an action (state/actions: Pay, PayMoney), and an
income or loss the simulation makes goes through state/currency/Income.h (EarnMoney,
LoseMoney), so every change of a balance can be found, checked and saved with its record.
This reads the game's folders for the shapes that write a wallet by hand: an assignment to
Money::Main() or Diamond::Main(), a Money::Set or Diamond::Set call, or an assignment to a
local bound to a wallet (Money& wallet = Money::Main(); wallet = ...).
Usage: check_wallet_writes.py SOURCE_ROOT
"""
import pathlib
import re
import sys

GAME = ("state", "world", "site", "tenants", "business", "market", "story", "store", "network", "tools", "app")
# The wallet and the two doors to it.
OWNERS = ("state/currency/", "state/actions/PlayerAction.cpp")

DIRECT = re.compile(r"\b(Money|Diamond)::Main\(\)\s*=[^=]|\b(Money|Diamond)::Set\s*\(")
BOUND = re.compile(r"\b(?:::)?(?:Money|Diamond)\s*&\s*(\w+)\s*=\s*(?:::)?(?:Money|Diamond)::Main\(\)")


def faults_in(rel, text):
    out = []
    lines = text.splitlines()
    bound = set(BOUND.findall(text))
    for n, line in enumerate(lines, 1):
        code = line.split("//", 1)[0]
        if DIRECT.search(code):
            out.append(f"{rel}:{n}: writes a wallet directly: {line.strip()}")
            continue
        for name in bound:
            if re.search(rf"\b{re.escape(name)}\s*=[^=]", code) and not BOUND.search(code):
                out.append(f"{rel}:{n}: writes a wallet directly: {line.strip()}")
    return out


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for folder in GAME:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            if rel.startswith(OWNERS):
                continue
            faults += faults_in(rel, path.read_text(encoding="utf-8", errors="replace"))
    for f in faults:
        print(f)
    if faults:
        print(f"check_wallet_writes: {len(faults)} direct wallet writes; use an action (state/actions) "
              "or EarnMoney/LoseMoney (state/currency/Income.h)")
        return 1
    print("check_wallet_writes: no direct wallet writes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
