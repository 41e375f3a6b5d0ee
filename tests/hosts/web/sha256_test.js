// The loader's own SHA-256 (hosts/web/site/loader.js), which checks the bundles on a page served
// over plain http, where the browser's crypto.subtle is not there: against Node's, on lengths
// around the block and padding edges.  node sha256_test.js  (exit status 0 passes)
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const source = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'hosts', 'web', 'site', 'loader.js'), 'utf8');
const from = source.indexOf('  const K = new Uint32Array');
const to = source.indexOf('  async function sha256(');
const sha256Here = new Function(source.slice(from, to) + '\nreturn sha256Here;')();

let failed = 0;
for (const n of [0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 1000, 65536, 123457]) {
  const bytes = crypto.randomBytes(n);
  const want = crypto.createHash('sha256').update(bytes).digest('hex');
  const got = sha256Here(new Uint8Array(bytes));
  if (got !== want) {
    console.log(`FAIL: ${n} bytes: ${got}, not ${want}`);
    failed += 1;
  }
}
console.log(failed ? `${failed} lengths wrong` : 'the loader\'s SHA-256 agrees with Node\'s');
process.exit(failed ? 1 : 0);
