#!/usr/bin/python3
"""Appends what SDL's disk driver writes into a FIFO to the output file, and
notes when each piece came: a line "OFFSET NANOSECONDS" in the times file
(the byte offset in the output where the piece begins, and the monotonic
clock as it was read), written before the piece itself.

The driver writes each buffer as soon as it has mixed it, so the times tell
when a sample was given to the sound device, by the clock the program's waits
run on. The driver's own pace (it sleeps a fixed time per buffer) falls
behind that clock on a loaded machine, by a few per cent: counted in samples,
a 7 s wait can come out 6.7 s.

The FIFO is opened for reading and writing, so it never reports an end: the
program opens and closes its side each time its sound device opens and
closes, and everything it writes lands in the one output file.

Usage: sound_reader.py FIFO OUTPUT TIMES
"""
import os
import sys
import time


def main(fifo, output, times):
    fd = os.open(fifo, os.O_RDWR)
    with open(output, 'ab', buffering=0) as out, open(times, 'a', buffering=1) as log:
        offset = out.seek(0, os.SEEK_END)
        while True:
            data = os.read(fd, 1 << 16)
            log.write('%d %d\n' % (offset, time.monotonic_ns()))
            out.write(data)
            offset += len(data)


if __name__ == '__main__':
    try:
        main(*sys.argv[1:4])
    except KeyboardInterrupt:
        pass
