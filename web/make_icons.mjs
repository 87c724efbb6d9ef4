// Draws the page's home-screen icons (a toy block on the shop's sky blue) as PNG files into the folder given:
// icon-192.png and icon-512.png. Made at build time so no picture is kept in the repository.
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateSync} from 'node:zlib';

const CRC_TABLE = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(bytes) {
  let c = -1;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), body.length + 4);
  return out;
}
function png(size, pixel) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) raw.set(pixel(x / size, y / size), y * (size * 4 + 1) + 1 + x * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
// Inside a rounded square of half-size h around (0.5, 0.5) with corner radius r.
function inRounded(u, v, h, r) {
  const dx = Math.max(Math.abs(u - 0.5) - (h - r), 0), dy = Math.max(Math.abs(v - 0.5) - (h - r), 0);
  return dx * dx + dy * dy <= r * r;
}
function icon(u, v) {
  const sky = [135, 181, 217, 255];
  if (!inRounded(u, v, 0.3, 0.07)) return sky;
  if (v < 0.36) return [255, 214, 90, 255];           // the block's lid
  if (Math.abs(u - 0.5) < 0.05) return [233, 84, 84, 255];  // a ribbon down its front
  return [246, 160, 70, 255];
}
const folder = process.argv[2] || '.';
for (const size of [192, 512]) writeFileSync(join(folder, `icon-${size}.png`), png(size, icon));
