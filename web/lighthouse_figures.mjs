// The figures of several Lighthouse runs (JSON reports), each the median of the runs: the four
// category scores, the paint and interactive times, the speed index, the blocking time and the bytes transferred.
// Prints one JSON line. Usage: node lighthouse_figures.mjs RUN.json...
import { readFileSync } from 'node:fs';

const runs = process.argv.slice(2).map((f) => JSON.parse(readFileSync(f, 'utf8')));
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const figures = { runs: runs.length };
for (const c of ['performance', 'accessibility', 'best-practices', 'seo'])
  figures[c] = median(runs.map((r) => r.categories[c].score));
for (const [name, audit] of [['fcp_ms', 'first-contentful-paint'], ['lcp_ms', 'largest-contentful-paint'],
  ['tti_ms', 'interactive'], ['si_ms', 'speed-index'], ['tbt_ms', 'total-blocking-time'], ['transfer_bytes', 'total-byte-weight']])
  figures[name] = Math.round(median(runs.map((r) => r.audits[audit].numericValue)));
// What failed in any run, by id.
figures.failing = [...new Set(runs.flatMap((r) => Object.values(r.audits)
  .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual'
    && a.scoreDisplayMode !== 'notApplicable')
  .map((a) => a.id)))].sort();
console.log(JSON.stringify(figures));
