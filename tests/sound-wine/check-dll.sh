#!/usr/bin/env bash
# The audio DLL is loaded from a lone temporary file: it may import only the system's own
# DLLs, and it exports every name the loader binds (the names of the entry-point table).
# Usage: check-dll.sh OBJDUMP DLL BassEntryPoints.h
set -euo pipefail
objdump=$1 dll=$2 table=$3
names=$(grep -oE 'X\([A-Za-z0-9]+, BASS_[A-Za-z0-9]+\)' "$table" | sed -E 's/.*, (BASS_[A-Za-z0-9]+)\)/\1/')
count=$(wc -w <<<"$names")
[ "$count" -eq 91 ] || { echo "FAIL: the table names $count entry points, not 91" >&2; exit 1; }
dump=$("$objdump" -p "$dll")
imports=$(grep -E '^\s*DLL Name:' <<<"$dump" | awk '{print toupper($3)}' | sort -u)
echo "imports: $(tr '\n' ' ' <<<"$imports")"
for name in $imports; do
  case $name in
    KERNEL32.DLL | MSVCRT.DLL | WINMM.DLL | USER32.DLL | ADVAPI32.DLL | API-MS-WIN-*) ;;
    *) echo "FAIL: imports $name, which is not a system DLL" >&2; exit 1 ;;
  esac
done
for name in $names; do
  grep -qE "\] $name\$" <<<"$dump" || { echo "FAIL: $name is not exported" >&2; exit 1; }
done
echo "PASS: all $count names exported"
