#!/usr/bin/env python3
# Writes the hand-made seed inputs of fuzz_scene into the given folder, in the
# fuzzer's encoding: a byte picking the picture size, then one opcode byte per
# event (its value modulo 20 picks the event) and the event's operands. Each
# seed is written twice: NAME on the 81x57 picture (size byte 0), with its
# coordinates and sizes scaled to it, and NAME-full on the program's 810x570
# (size byte 63). Usage: fuzz/seeds.py fuzz/corpus
import struct, sys, os
out = sys.argv[1]
SIZES = {'': (0, 81), '-full': (63, 810)}  # suffix: (size byte, picture width)
width = 810
def scaled(v): return v * width // 810
def c(v):  # coordinate around the area
    return bytes([0]) + struct.pack('<H', scaled(v) + scaled(250))
def craw(v):
    return bytes([3]) + struct.pack('<i', v)
def move(x, y, raw=False): return bytes([0]) + (craw(x)+craw(y) if raw else c(x)+c(y))
def centre(dx=0, dy=0): return bytes([4, dx+2, dy+2])
def click(): return bytes([6])
def dbl(): return bytes([9])
def right(): return bytes([10])
def ticks(n): return bytes([13, n-1])
def text(field, s): return bytes([15, field, len(s)]) + bytes("0123456789-+.,e x".index(ch) for ch in s)
def box(i): return bytes([16, i])
def mode(): return bytes([17])
def area(w, h): return bytes([18, 1]) + struct.pack('<h', scaled(w)) + bytes([1]) + struct.pack('<h', scaled(h))
def colour(b, i): return bytes([19, b, i])
RADIUS, LINES, DIV, DENS, W, H = range(6)
def make():
    exp = move(200,300)+click()+move(500,300)+click()+move(501,300)+click()+move(502,300)+ticks(16)+ticks(16)
    seeds = {
     'experiment': exp+right()+ticks(5)+right()+ticks(16)+click()+move(10,10)+move(300,300),
     'acceleration': box(0)+move(300,250)+click()+move(400,200)+click()+move(310,240)+right()+move(420,210)+click()+move(305,245)+click()+right()+move(306,246)+click()+move(1,1)+ticks(16)+ticks(16)+ticks(16),
     'zero-divisor': text(DIV,"0")+move(200,300)+click()+move(500,300)+centre()+click()+move(501,300)+click()+move(1,1)+ticks(8),
     'lines-fail-in-ticks': exp+text(LINES,"x")+ticks(16)+ticks(16)+text(LINES,"3.")+ticks(4)+text(DENS,"")+ticks(4)+text(DENS,"999")+text(LINES,"99")+ticks(4),
     'extremes': text(RADIUS,"-99")+move(2147483647,-2147483648,True)+click()+move(-2147483648,2147483647,True)+click()+move(2147483647,2147483647,True)+click()+move(0,0)+ticks(16)+ticks(16),
     'area-and-viscous': area(0,570)+move(200,300)+area(-1,-1)+move(5,5)+area(810,570)+mode()+move(200,300)+click()+move(500,300)+click()+move(501,300)+mode()+move(502,300)+click()+move(0,0)+ticks(16)+mode()+ticks(3),
     'bad-texts': text(RADIUS,"x")+move(200,300)+text(RADIUS,"1.5")+move(200,300)+text(RADIUS," 30")+move(200,300)+click()+text(DIV,"")+move(500,300)+text(DIV,"+20")+move(500,300)+dbl()+text(LINES,"")+move(501,300)+text(LINES,"1e")+move(501,300)+text(LINES,"2e1")+text(DENS,"-99")+move(501,300)+click()+move(1,1)+ticks(10),
     'colours': colour(0,1)+colour(2,0)+colour(3,1)+box(1)+box(2)+exp+colour(0,3)+ticks(5)+right()+right()+click()+click()+click()+move(9,9),
    }
    return seeds
os.makedirs(out, exist_ok=True)
count = 0
for suffix, (size, w) in SIZES.items():
    width = w
    for name, data in make().items():
        open(os.path.join(out, name + suffix), 'wb').write(bytes([size]) + data)
        count += 1
print(count)
