// The terminal library as the page serves it: the pinned bundle with two
// changes of ours, each found by its exact text. The build stops when a text
// is not there exactly once (another version of the library, say): each
// change must then be looked at again, not applied blindly.
//
//   node xterm_patch.mjs --input lib/xterm.mjs --output site/xterm/xterm.mjs
//
// 1. The scroll area follows the buffer once per task. The library brought
//    its scroll area and scroll bar up to date at every line that scrolled
//    the buffer: a long listing paid for a scroll bar update and a timer for
//    its fading at each line (140,000 timers for 10,000 vehicles). Now the
//    first scroll of a task queues one update at the task's end (a
//    microtask), with the same comparison as before, so no other task (a
//    wheel, a frame, a timer) ever sees the scroll area behind the buffer;
//    a scroll asked of the viewport within the task brings it up to date
//    first, so that it starts from where the buffer is.
// 2. The lines' cells are cut from shared blocks. Each line had an array
//    buffer of its own, and a browser keeps a record of every buffer beside
//    its bytes: 70,000 lines of scrollback paid about 20 MB for records.
//    New and copied lines now take their cells from a block of 256 KiB (one
//    buffer for some hundreds of lines). A line that grows wider takes a
//    buffer of its own, as before when its own was too small (growing in
//    place would write over its neighbours), and a line in a block is never
//    counted as holding more memory than it uses. A copy starts as a line of
//    no cells; it no longer makes a cell to fill them with, nor an array.
import { readFileSync, writeFileSync } from 'node:fs';
import { parseArgs } from 'node:util';

// Put before the library's line class: where its lines take their cells.
const LineCells = `
var noLineCells = new Uint32Array(0), lineCellBlocks = new WeakSet(), lineCellBlock = null, lineCellBlockUsed = 0;
function lineCells(count) {
  if (count === 0) return noLineCells;
  if (count > 16384) return new Uint32Array(count); // wider than a block can hold many of
  if (lineCellBlock === null || lineCellBlockUsed + count > lineCellBlock.length) {
    lineCellBlock = new Uint32Array(65536);
    lineCellBlocks.add(lineCellBlock.buffer);
    lineCellBlockUsed = 0;
  }
  const cells = lineCellBlock.subarray(lineCellBlockUsed, lineCellBlockUsed + count);
  lineCellBlockUsed += count;
  return cells;
}
function ownsCells(cells) {
  return !lineCellBlocks.has(cells.buffer);
}
`;

const patches = [
  ['the scroll area follows the buffer once per task',
    'this._register(this._bufferService.onScroll(()=>this._sync()))',
    'this._register(this._bufferService.onScroll(()=>{this._syncInTask||(this._syncInTask=!0,queueMicrotask(()=>{this._store.isDisposed||this._syncQueued()}))}))'],
  ['a scroll by lines brings the scroll area up to date first',
    'scrollLines(e){let i=this._scrollableElement.getScrollPosition();',
    '_syncQueued(){this._syncInTask&&(this._syncInTask=!1,this._sync())}scrollLines(e){this._syncQueued();let i=this._scrollableElement.getScrollPosition();'],
  ['a scroll to a line brings the scroll area up to date first',
    'scrollToLine(e,i){i&&(this._latestYDisp=e),',
    'scrollToLine(e,i){this._syncQueued(),i&&(this._latestYDisp=e),'],
  ['the blocks that lines take their cells from',
    'var B=3;var X=Object.freeze(new De)',
    `var B=3;${LineCells}var X=Object.freeze(new De)`],
  ['a new line takes its cells from a block; a line of no cells (a copy, before its cells are set) fills nothing',
    'this._data=new Uint32Array(t*B);let r=e||q.fromCharData([0,ir,1,0]);for(let n=0;n<t;++n)this.setCell(n,r);this.length=t}',
    'this._data=lineCells(t*B);if(t>0){let r=e||q.fromCharData([0,ir,1,0]);for(let n=0;n<t;++n)this.setCell(n,r)}this.length=t}'],
  ['a copied line takes its cells from a block',
    't._data=new Uint32Array(this._data),t.length=this.length;',
    't._data=lineCells(this._data.length),t._data.set(this._data),t.length=this.length;'],
  ['a line grows in place only in a buffer of its own',
    'if(this._data.buffer.byteLength>=i*4)this._data=new Uint32Array(this._data.buffer,0,i)',
    'if(ownsCells(this._data)&&this._data.buffer.byteLength>=i*4)this._data=new Uint32Array(this._data.buffer,0,i)'],
  ['a line of the same width in a block holds no memory to give back',
    'return this._data.length*4*Ls<this._data.buffer.byteLength',
    'return ownsCells(this._data)&&this._data.length*4*Ls<this._data.buffer.byteLength'],
  ['a narrowed line in a block holds no memory to give back',
    'return this.length=t,i*4*Ls<this._data.buffer.byteLength',
    'return this.length=t,ownsCells(this._data)&&i*4*Ls<this._data.buffer.byteLength'],
  ['a line in a block is not copied out to give memory back',
    'cleanupMemory(){if(this._data.length*4*Ls<this._data.buffer.byteLength)',
    'cleanupMemory(){if(ownsCells(this._data)&&this._data.length*4*Ls<this._data.buffer.byteLength)'],
];

const { values: options } = parseArgs({
  options: { input: { type: 'string' }, output: { type: 'string' } },
});

let text = readFileSync(options.input, 'utf8');
for (const [what, find, replace] of patches) {
  const count = text.split(find).length - 1;
  if (count !== 1) throw new Error(`xterm_patch.mjs: "${what}": the text to change is there ${count} times, not once`);
  text = text.replace(find, () => replace);
}
writeFileSync(options.output, `// Changed for this page by xterm_patch.mjs (its comment says what and why).\n${text}`);
