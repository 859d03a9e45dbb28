// Compares two PNG screenshots of the same frame: passes when they are the same size, the mean
// absolute difference of a colour channel is under MEAN (default 5) and under FAR_SHARE (default
// 5 %) of the pixels have a channel off by more than 48. The web and desktop builds rasterise the
// same vectors with the same libraries but different compilers, so a few edge pixels differ.
// Usage: node compare_png.js A.png B.png [MEAN] [FAR_SHARE]
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function decode(file) {
  const data = fs.readFileSync(file);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error(file + ' is not a PNG');
  let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at);
    const kind = data.toString('ascii', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9]; interlace = body[12];
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`${file}: only 8-bit RGB/RGBA, not interlaced`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) out[(y * width + x) * 3 + k] = line[x * channels + k];
    prev = line;
  }
  return { width, height, rgb: out };
}

const [fileA, fileB, meanLimit = '5', farLimit = '0.05'] = process.argv.slice(2);
const a = decode(fileA);
const b = decode(fileB);
if (a.width !== b.width || a.height !== b.height) {
  console.error(`compare: sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  process.exit(1);
}
let sum = 0, far = 0;
const pixels = a.width * a.height;
for (let i = 0; i < pixels; i++) {
  let worst = 0;
  for (let k = 0; k < 3; k++) {
    const d = Math.abs(a.rgb[i * 3 + k] - b.rgb[i * 3 + k]);
    sum += d;
    if (d > worst) worst = d;
  }
  if (worst > 48) far++;
}
const mean = sum / (pixels * 3);
const share = far / pixels;
const ok = mean < Number(meanLimit) && share < Number(farLimit);
console.log(`compare: mean channel difference ${mean.toFixed(2)}, ${(share * 100).toFixed(2)} % of pixels far off: ${ok ? 'same frame' : 'DIFFERENT'}`);
process.exit(ok ? 0 : 1);
