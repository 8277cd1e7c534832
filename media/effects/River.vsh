vs.1.1
m4x4 oPos, v0, c4
mov oD0, v5
add  r0.x,v7.x,-c1.x
mov oT0.x, r0.x
mov oT0.y, v7.y
