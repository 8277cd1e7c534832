vs.1.0
// Water: clip position, the reflection texture addressed by the projected screen
// point (c0 and c1 map x and y into it), the caustic frame scrolled by c2.
m4x4 r0, v0, c4                 // p = position x (world x view x projection), c4..c7 its transpose
mov oPos, r0
rcp r1.x, r0.z                  // q = 1 / p.z
mad r2.x, r0.x, r1.x, c0.x      // x q + c0.x
mad oT1.x, r2.x, c0.y, c0.z
mad r2.y, -r0.y, r1.x, c1.x     // -y q + c1.x
mad oT1.y, r2.y, c1.y, c1.z
add oT0.xy, v7, c2
