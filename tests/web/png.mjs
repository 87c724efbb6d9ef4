// Reads the 8-bit, non-interlaced PNG files a browser's screenshots are, and says whether one shows a drawn
// game: upright, and a picture rather than one flat colour.
import {inflateSync} from 'node:zlib';

/// {width, height, channels, pixels} of an 8-bit greyscale, RGB or RGBA PNG without interlacing.
export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs are read');
      channels = {0: 1, 2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += length + 12;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

/// How a picture looks: its size, how many distinct colours it has (to 5 bits a channel) and the share of
/// its most common colour.
export function describePicture(image) {
  const counts = new Map();
  const {width, height, channels, pixels} = image;
  for (let i = 0; i < width * height; i += 7) {  // every seventh pixel is plenty
    const p = i * channels;
    const g = channels >= 3 ? 1 : 0, b = channels >= 3 ? 2 : 0;
    const key = ((pixels[p] >> 3) << 10) | ((pixels[p + g] >> 3) << 5) | (pixels[p + b] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const samples = Math.ceil((width * height) / 7);
  return {width, height, colours: counts.size, topShare: Math.max(...counts.values()) / samples};
}
