// The floor page the web page's frame cost is measured against, one for the
// browser test and the web bench so that both weigh the game against the
// same work: a canvas that fills and puts a whole W x H frame each
// animation frame, counting its frames and its own time in window.floor.
export function floorFramesPage(W, H) {
  return `<!doctype html><canvas id="c" width="${W}" height="${H}"></canvas><script>
  const ctx = document.getElementById('c').getContext('2d', {alpha: false});
  const img = ctx.createImageData(${W}, ${H});
  const px = new Uint32Array(img.data.buffer);
  window.floor = {frames: 0, ms: 0};
  let k = 0;
  const tick = () => {
    const start = performance.now();
    px.fill(0xff000000 | (k++ & 0xff) * 0x010101);
    ctx.putImageData(img, 0, 0);
    floor.ms += performance.now() - start;
    floor.frames += 1;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
</script>`;
}
