// The viewer as one file (plot --html) of the embedded scenario, and of one
// with an error, in headless Chromium.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import {
  TRENO, apri, avviaBrowser, controllaEtichette, intervallo, modificaFile, mostraTratto, paginaAutonoma, pronta,
  scenarioIncorporato, scenarioLungo, schermata,
} from './aiuti.mjs';

const LUNGHEZZA_BINARIO = 89050;  // 82,000 m of route, 7,000 m beyond, in whole cells

let browser;
before(async () => { browser = await avviaBrowser(); });
after(async () => { await browser?.close(); });

describe('the embedded scenario', () => {
  let pagina;
  before(async () => {
    const { file, stato } = paginaAutonoma(scenarioIncorporato());
    assert.equal(stato, 0);
    pagina = await apri(browser, pathToFileURL(file).href);
  });
  after(async () => {
    assert.deepEqual(pagina.erroriPagina, []);
    await pagina.close();
  });

  test('draws every station over the whole line', async () => {
    assert.deepEqual(await intervallo(pagina), { start: 0, end: LUNGHEZZA_BINARIO });
    const stazioni = await pagina.evaluate(() => window.vista.drawn('stations'));
    assert.equal(stazioni.length, 16);
    assert.equal(stazioni[0].label, 'FIRENZE S.M.N.');
    assert.equal(stazioni[15].label, 'PISA C.le');
    // In the plan every station is named by its dot or counted beside the caption.
    const pianta = await pagina.evaluate(() => window.vista.plan());
    assert.equal(pianta.named.length + pianta.folded.length, 16, JSON.stringify(pianta));
    const conta = await pagina.evaluate(() => window.vista.counts());
    assert.equal(conta.signals, 42);
    assert.equal(conta.boards, 19);
    assert.equal(conta.speed_limits, 20);
    assert.match(await pagina.$eval('#stato', (e) => e.textContent), /compiles · 0 errors, 0 warnings/);
    await schermata(pagina, 'embedded-full-length.png');
  });

  test('the plan takes the height the window leaves it, the line drawn large and every name whole', async () => {
    const prima = pagina.viewport();
    const tratti = [];
    for (const [larghezza, altezza] of [[1600, 1000], [1600, 1500]]) {
      await pagina.setViewport({ width: larghezza, height: altezza });
      await pagina.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      await pronta(pagina);
      await schermata(pagina, `embedded-plan-${larghezza}x${altezza}.png`);
      const pianta = await pagina.evaluate(() => window.vista.plan());
      assert.equal(pianta.named.length + pianta.folded.length, 16, JSON.stringify(pianta));
      // The line runs north to south: its height is what the plan gives it.
      tratti.push(pianta.stretch.y1 - pianta.stretch.y0);
      assert.ok(tratti.at(-1) >= 150, `${larghezza}x${altezza}: the line is ${tratti.at(-1)} px tall`);
      await controllaEtichette(pagina);
    }
    assert.ok(tratti[1] > tratti[0] + 100, JSON.stringify(tratti));
    await pagina.setViewport(prima);
    await pagina.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await pronta(pagina);
  });

  test('zooms with the keys and the wheel, and back to the whole line', async () => {
    await pagina.focus('#binario');
    await pagina.keyboard.press('+');
    await pronta(pagina);
    let r = await intervallo(pagina);
    assert.ok(Math.abs((r.end - r.start) - LUNGHEZZA_BINARIO / 1.5) < 1, JSON.stringify(r));
    await pagina.keyboard.press('-');
    await pronta(pagina);
    r = await intervallo(pagina);
    assert.ok(Math.abs((r.end - r.start) - LUNGHEZZA_BINARIO) < 1, JSON.stringify(r));

    // The wheel keeps the metre under the pointer where it was.
    const riquadro = await (await pagina.$('#binario')).boundingBox();
    const x = riquadro.x + riquadro.width / 2, y = riquadro.y + 100;
    const sotto = (v) => v.start + (x - riquadro.x - 104) / (riquadro.width - 104 - 14) * (v.end - v.start);
    const prima = sotto(r);
    await pagina.mouse.move(x, y);
    for (let i = 0; i < 30; i++) await pagina.mouse.wheel({ deltaY: -100 });
    await pronta(pagina);
    r = await intervallo(pagina);
    assert.ok(r.end - r.start < 2000, JSON.stringify(r));
    assert.ok(Math.abs(sotto(r) - prima) < 5, `${sotto(r)} against ${prima}`);
    // As far as a single cell can be told apart, no further.
    for (let i = 0; i < 30; i++) await pagina.mouse.wheel({ deltaY: -100 });
    await pronta(pagina);
    r = await intervallo(pagina);
    assert.equal(r.end - r.start, 100);
    const testo = await pagina.$eval('#ispettore', (e) => e.textContent);
    assert.match(testo, /cell\s*\d+/);
    await pagina.keyboard.press('0');
    await pronta(pagina);
    assert.deepEqual(await intervallo(pagina), { start: 0, end: LUNGHEZZA_BINARIO });
  });

  test('a drag along the km axis zooms to that stretch; a drag above it pans', async () => {
    const stazione = (await pagina.evaluate(() => window.vista.drawn('stations')))
      .find((s) => s.label === 'EMPOLI');
    const riquadro = await (await pagina.$('#binario')).boundingBox();
    const yAsse = (await pagina.evaluate(() => window.vista.layout())).axisTop + 12;  // below the last lane, on the axis
    await pagina.mouse.move(stazione.x - 12, yAsse);
    await pagina.mouse.down();
    await pagina.mouse.move(stazione.x + 12, yAsse, { steps: 4 });
    await pagina.mouse.up();
    await pronta(pagina);
    let r = await intervallo(pagina);
    assert.ok(r.start < 33800 && r.end > 33800 && r.end - r.start < 3000, JSON.stringify(r));
    const nomi = (await pagina.evaluate(() => window.vista.drawn('stations'))).map((s) => s.label);
    assert.deepEqual(nomi, ['EMPOLI']);
    await schermata(pagina, 'embedded-one-station.png');

    const prima = r;
    await pagina.mouse.move(riquadro.x + 700, riquadro.y + 200);
    await pagina.mouse.down();
    await pagina.mouse.move(riquadro.x + 500, riquadro.y + 200, { steps: 4 });
    await pagina.mouse.up();
    await pronta(pagina);
    r = await intervallo(pagina);
    assert.ok(Math.abs((r.end - r.start) - (prima.end - prima.start)) < 1e-6);
    assert.ok(r.start > prima.start, 'a drag to the left shows what lies further along');
    await pagina.keyboard.press('ArrowLeft');
    await pronta(pagina);
    assert.ok((await intervallo(pagina)).start < r.start);
  });

  test('hovering a signal shows its values and the line it comes from', async () => {
    await pagina.keyboard.press('0');
    await pronta(pagina);
    const segnale = (await pagina.evaluate(() => window.vista.drawn('signals')))
      .find((s) => s.position === 1000);
    await pagina.mouse.move(segnale.x, segnale.y);
    await pagina.waitForSelector('#tooltip:not([hidden])');
    const testo = await pagina.$eval('#tooltip-testo', (e) => e.textContent);
    assert.match(testo, /Signal at 1\.00 km \(1,000 m\), cell 21/);
    assert.match(testo, /left: kind 1, aspects 4 1 0/);
    assert.equal(await pagina.$eval('#tooltip-fonte', (e) => e.textContent), `${TRENO}:61`);
    // The cell inspector follows the pointer.
    assert.match(await pagina.$eval('#ispettore', (e) => e.textContent), /speed limit/);
    await schermata(pagina, 'signal-tooltip.png');
    await pagina.mouse.move(5, 5);
  });

  test('the running bands draw the fastest run, listed in the legend, and hovering reads it', async () => {
    await pagina.keyboard.press('0');
    await pronta(pagina);
    const chiavi = (await pagina.evaluate(() => window.vista.legend())).map((v) => v.key);
    for (const k of ['permitted_speed', 'fastest_run', 'run_stops', 'schedule']) assert.ok(chiavi.includes(k), k);
    await pagina.evaluate(() => document.getElementById('binario').scrollIntoView({ block: 'end' }));
    await pronta(pagina);
    const marcia = await pagina.evaluate(() => window.vista.running());
    assert.ok(marcia.speedBottom > marcia.speedTop && marcia.timeTop >= marcia.speedBottom, JSON.stringify(marcia));
    // The whole route's run, read at a few pixels' spacing.
    assert.ok(marcia.points.length > 100, String(marcia.points.length));
    const punti = marcia.points.map((p) => p.position);
    assert.ok(Math.min(...punti) < 1000 && Math.max(...punti) > 80000, JSON.stringify([Math.min(...punti), Math.max(...punti)]));
    const veloce = marcia.points.find((p) => p.kmh > 100);
    for (const y of [(marcia.speedTop + marcia.speedBottom) / 2, (marcia.timeTop + marcia.timeBottom) / 2]) {
      await pagina.mouse.move(veloce.x, y);
      await pagina.waitForSelector('#tooltip:not([hidden])');
      const testo = await pagina.$eval('#tooltip-testo', (e) => e.textContent);
      assert.match(testo, new RegExp(`^Fastest run .+\\nat .*km \\(.* m\\)\\n${Math.round(veloce.kmh)} km/h\\n\\d\\d:\\d\\d:\\d\\d, \\d+ min \\d\\d s after leaving `), testo);
    }
    await schermata(pagina, 'running-bands.png');
    await pagina.mouse.move(5, 5);
    await pagina.evaluate(() => window.scrollTo(0, 0));
  });

  test('the time-distance band shows the times of the stretch in view', async () => {
    await pagina.keyboard.press('0');
    await pronta(pagina);
    const tutta = await pagina.evaluate(() => window.vista.running());
    await mostraTratto(pagina, 30000, 40000);
    const marcia = await pagina.evaluate(() => window.vista.running());
    assert.ok(marcia.points.length > 20, String(marcia.points.length));
    const tempi = marcia.points.map((p) => p.time);
    const [primo, ultimo] = [Math.min(...tempi), Math.max(...tempi)];
    // Every time read in view stands on the axis, and the run fills most of it.
    assert.ok(primo >= marcia.timeStart && ultimo <= marcia.timeEnd, JSON.stringify([primo, ultimo, marcia.timeStart, marcia.timeEnd]));
    assert.ok(ultimo - primo >= (marcia.timeEnd - marcia.timeStart) / 2, JSON.stringify([primo, ultimo, marcia.timeStart, marcia.timeEnd]));
    assert.ok(marcia.timeEnd - marcia.timeStart < (tutta.timeEnd - tutta.timeStart) / 4);
    await pagina.evaluate(() => document.getElementById('binario').scrollIntoView({ block: 'end' }));
    await schermata(pagina, 'running-bands-zoomed.png');
    await pagina.evaluate(() => window.scrollTo(0, 0));
    await pagina.keyboard.press('0');
    await pronta(pagina);
  });
});

describe('a scenario with an error', () => {
  let pagina;
  before(async () => {
    const dir = scenarioIncorporato();
    // A second signal at 4600 m: its cell is taken, and the compile stops there.
    modificaFile(path.join(dir, TRENO), (righe) => {
      righe.splice(63, 0, 'segnale,    4600,   2, 4, 1,  0, 0,    2,  3,1,0, 0');
      return righe;
    });
    const { file, stato } = paginaAutonoma(dir);
    assert.equal(stato, 1);
    pagina = await apri(browser, pathToFileURL(file).href);
  });
  after(async () => { await pagina.close(); });

  test('lists the error and shows where it is when clicked', async () => {
    assert.equal(await pagina.evaluate(() => window.vista.greyed), true);
    const voci = await pagina.$$('#diagnostiche .diagnostica.errore');
    assert.ok(voci.length >= 1);
    const testo = await pagina.evaluate((e) => e.textContent, voci[voci.length - 1]);
    assert.match(testo, new RegExp(`${TRENO}:64`));
    await voci[voci.length - 1].click();
    await pronta(pagina);
    const r = await intervallo(pagina);
    assert.ok(r.start <= 4600 && r.end >= 4600 && r.end - r.start <= 2000, JSON.stringify(r));
    // The cell the two signals contest, and the signal holding it, outlined.
    const evidenza = await pagina.evaluate(() => window.vista.highlight());
    assert.equal(evidenza.cell, 93);
    assert.ok(evidenza.entries.some((e) => e.kind === 'signals' && e.line === 63), JSON.stringify(evidenza));
    assert.match(await pagina.$eval('#stato', (e) => e.textContent), /does not compile/);
    await schermata(pagina, 'error-diagnostic-shown.png');
  });
});

describe('a scenario whose reading stops at an error', () => {
  // A speed limit of "1x0" at 30000 m, line 22 of the train file: the limits
  // before it are known, nothing of the train file after it was read.
  let pagina;
  before(async () => {
    const dir = scenarioIncorporato();
    modificaFile(path.join(dir, TRENO), (righe) => righe.map((r) => (/^velocita' limite , 30000/.test(r) ? r.replace('160', '1x0') : r)));
    const { file, stato } = paginaAutonoma(dir);
    assert.equal(stato, 1);
    pagina = await apri(browser, pathToFileURL(file).href);
  });
  after(async () => {
    assert.deepEqual(pagina.erroriPagina, []);
    await pagina.close();
  });

  test('draws what reading never reached as unknown, never as zeros', async () => {
    const ignoti = Object.fromEntries((await pagina.evaluate(() => window.vista.unknown())).map((u) => [u.lane, u]));
    // The train file's features all come after line 22: each lane is unknown
    // from the first of them (the first signal stands at 1,000 m); the
    // adhesion's run was never closed; the limits are known up to the last
    // one read. The page draws the model's own rule.
    const daModello = await pagina.evaluate(() => JSON.parse(document.getElementById('modello').textContent).unknown_from);
    for (const corsia of ['stations', 'stop_markers', 'approach_marks', 'signals', 'adhesion']) {
      assert.equal(ignoti[corsia]?.from, daModello[corsia], corsia);
    }
    assert.equal(ignoti.signals.from, 1000);
    assert.equal(ignoti.adhesion.from, 0);
    assert.equal(ignoti.speed_limits.from, 27550);
    // No slowdown or marker stands in the file: nothing of them is missing.
    for (const corsia of ['slowdowns', 'markers']) assert.equal(ignoti[corsia], undefined, corsia);
    // The line file was read whole.
    for (const corsia of ['boards', 'signs', 'mountains', 'gradients']) assert.equal(ignoti[corsia], undefined, corsia);
    const limiti = await pagina.evaluate(() => window.vista.drawn('speed_limits'));
    assert.ok(limiti.every((f) => f.position < 27550) && !limiti.some((f) => /limit 0 km/.test(f.label)));
    await schermata(pagina, 'read-stopped-unknown.png');

    // Its tooltip, and the cell inspector, say where reading stopped.
    const { x0, x1 } = ignoti.speed_limits;
    const y = (await pagina.evaluate(() => window.vista.drawn('speed_limits')))[0].y;
    await pagina.mouse.move((x0 + x1) / 2, y);
    await pagina.waitForSelector('#tooltip:not([hidden])');
    assert.match(await pagina.$eval('#tooltip', (e) => e.textContent), new RegExp(`reading stopped at ${TRENO}:22`));
    assert.match(await pagina.$eval('#ispettore', (e) => e.innerText), new RegExp(`speed limit\\s+unknown: reading stopped at ${TRENO}:22`));
    await pagina.mouse.move(2, 2);
  });

  test('its legend lists the unknown beside the kinds drawn, and only those', async () => {
    const chiavi = (await pagina.evaluate(() => window.vista.legend())).map((v) => v.key);
    assert.ok(chiavi.includes('unknown') && chiavi.includes('boards') && chiavi.includes('speed_limits'), chiavi.join());
    assert.ok(!chiavi.includes('stations') && !chiavi.includes('slowdowns'), chiavi.join());
    const testi = await pagina.$$eval('#legenda li', (li) => li.map((x) => x.textContent));
    assert.equal(testi.length, chiavi.length);
  });
});

describe('a value the compile rounds', () => {
  test('its feature shows the value stored beside the one written', async () => {
    const dir = scenarioIncorporato();
    modificaFile(path.join(dir, TRENO), (righe) => righe.map((r) => (/^velocita' limite , 30000/.test(r) ? r.replace('160', '157') : r)));
    const { file } = paginaAutonoma(dir);
    const pagina = await apri(browser, pathToFileURL(file).href);
    const limite = (await pagina.evaluate(() => window.vista.drawn('speed_limits'))).find((f) => f.position === 30000);
    assert.ok(limite, 'the speed limit from 30 km is drawn');
    await pagina.mouse.move(limite.x + 6, limite.y);
    await pagina.waitForSelector('#tooltip:not([hidden])');
    assert.match(await pagina.$eval('#tooltip-diagnostiche', (e) => e.textContent),
      /error: speed of `velocita' limite` 157 km\/h is stored as 155 km\/h/);
    assert.deepEqual(pagina.erroriPagina, []);
    await pagina.close();
  });
});

describe('a model that carries its own legend', () => {
  test('the page draws with its colours and shows its entries', async () => {
    // The embedded scenario's page, its model given a legend of two entries.
    const { file } = paginaAutonoma(scenarioIncorporato());
    const html = fs.readFileSync(file, 'utf8');
    const legenda = [
      { key: 'signals', band: 'signals', fill: '#123456', stroke: '#123456', symbol: 'mast', text: 'a signal, as the model says' },
      { key: 'stations', band: 'stations', fill: '#abcdef', stroke: '#012345', symbol: 'zone', text: 'a stop zone' },
    ];
    const cambiato = html.replace(/(<script id="modello"[^>]*>)([\s\S]*?)(<\/script>)/, (_, a, json, c) => {
      const m = JSON.parse(json);
      m.legend = legenda;
      return a + JSON.stringify(m).replace(/</g, '\\u003c') + c;
    });
    assert.notEqual(cambiato, html);
    fs.writeFileSync(file, cambiato);
    const pagina = await apri(browser, pathToFileURL(file).href);
    const voci = await pagina.evaluate(() => window.vista.legend());
    assert.deepEqual(voci.filter((v) => v.key !== 'unknown').map((v) => [v.key, v.fill, v.text]),
      [['signals', '#123456', 'a signal, as the model says'], ['stations', '#abcdef', 'a stop zone']]);
    // The first signal's mast, in the model's colour.
    const segnale = (await pagina.evaluate(() => window.vista.drawn('signals')))[0];
    const colore = await pagina.evaluate(({ x, y }) => {
      const tela = document.getElementById('binario');
      const r = tela.getBoundingClientRect();
      const d = window.devicePixelRatio || 1;
      const p = tela.getContext('2d').getImageData(Math.round((x - r.left) * d), Math.round((y - r.top + 6) * d), 1, 1).data;
      return [p[0], p[1], p[2]];
    }, segnale);
    assert.deepEqual(colore, [0x12, 0x34, 0x56]);
    assert.deepEqual(pagina.erroriPagina, []);
    await pagina.close();
  });
});

describe('the longest route, 1,000,000 m', () => {
  test('draws all of it and zooms and pans at once', async () => {
    const { file, stato } = paginaAutonoma(scenarioLungo());
    assert.equal(stato, 0);
    const pagina = await apri(browser, pathToFileURL(file).href);
    const conta = await pagina.evaluate(() => window.vista.counts());
    assert.equal(conta.stations, 50);
    assert.equal(conta.signals, 666);
    assert.equal(conta.gradients, 2000);
    await schermata(pagina, 'long-route-full-length.png');
    // Its 100 boards and 50 stations crowd the whole line: some labels fold
    // into counts, none is lost.
    const etichette = await controllaEtichette(pagina);
    const piegata = etichette.find((e) => e.folded > 0);
    assert.ok(piegata);
    // Its count's tooltip names what it holds.
    await pagina.mouse.move(piegata.x1 - 2, (piegata.y0 + piegata.y1) / 2);
    await pagina.waitForSelector('#tooltip:not([hidden])');
    const testo = await pagina.$eval('#tooltip-testo', (e) => e.textContent);
    assert.match(testo, new RegExp(`^${piegata.folded} more, folded at this zoom:\n`));
    assert.equal(testo.split('\n').length, piegata.folded + 1);
    await pagina.mouse.move(2, 2);

    // Each step is one redraw, well within a frame or two even on a loaded machine.
    await pagina.focus('#binario');
    await pagina.keyboard.press('0');  // the first drawing after loading warms up
    await pronta(pagina);
    const passi = [];
    for (const tasto of ['+', '+', '+', 'ArrowRight', 'ArrowRight', '-', '-', '-', '0']) {
      await pagina.keyboard.press(tasto);
      await pronta(pagina);
      passi.push(await pagina.evaluate(() => window.vista.lastDrawMs));
    }
    const media = passi.reduce((a, b) => a + b) / passi.length;
    assert.ok(media < 40, `the drawings took ${passi.map((t) => t.toFixed(1)).join(', ')} ms`);
    console.log(`# drawings of the long route: ${passi.map((t) => t.toFixed(1)).join(', ')} ms`);
    assert.deepEqual(pagina.erroriPagina, []);
    await pagina.close();
  });
});
