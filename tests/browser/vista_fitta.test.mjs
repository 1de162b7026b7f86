// The viewer on a crowded stretch, at three zoom levels: labels that never
// overlap, never spill into the captions and never vanish; the cells the
// compile writes (stop markers, approach marks) drawn and named; a collision
// shown on its cell.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import {
  LINEA, TRENO, apri, avviaBrowser, controllaEtichette, modelloDellaPagina, mostraTratto, paginaAutonoma, pronta,
  scenarioFitto, schermata,
} from './aiuti.mjs';

// The views looked at: the whole line, the crowded stretch, and one where a
// 50 m cell is some 45 pixels wide.
const VISTE = [
  { nome: 'whole-line', da: null, a: null },
  { nome: 'crowded-stretch', da: 34500, a: 39500 },
  { nome: 'cells', da: 36800, a: 37800 },
];

let browser, pagina, modello;
before(async () => {
  browser = await avviaBrowser();
  const { file, stato } = paginaAutonoma(scenarioFitto());
  assert.equal(stato, 1, 'check finds the lost board: an error, yet it compiles');
  pagina = await apri(browser, pathToFileURL(file).href);
  modello = await modelloDellaPagina(pagina);
  assert.equal(modello.compile.ok, true);
});
after(async () => {
  if (pagina) assert.deepEqual(pagina.erroriPagina, []);
  await browser?.close();
});

async function mostra(vista) {
  if (vista.da === null) {
    await pagina.focus('#binario');
    await pagina.keyboard.press('0');
    await pronta(pagina);
    return pagina.evaluate(() => window.vista.visibleRange());
  }
  return mostraTratto(pagina, vista.da, vista.a);
}

describe('a crowded stretch at three zoom levels', () => {
  for (const vista of VISTE) {
    test(`${vista.nome}: every label stands clear of the others, and none is lost`, async () => {
      const r = await mostra(vista);
      if (vista.da !== null) assert.ok(r.start <= vista.da + 150 && r.end >= vista.a - 150, JSON.stringify(r));
      await schermata(pagina, `dense-${vista.nome}.png`);
      const etichette = await controllaEtichette(pagina);
      // Every slowdown in view keeps a label of its own, whole or shortened.
      const rallentamenti = modello.slowdowns.filter((s) => s.end >= r.start && (s.warning ?? s.start) <= r.end);
      assert.ok(rallentamenti.length >= (vista.nome === 'cells' ? 3 : 4));
      for (const s of rallentamenti) {
        const e = etichette.find((x) => x.lane === 'slowdowns' && x.position === s.start);
        assert.ok(e, `the ${s.speed_kmh} km/h slowdown at ${s.start} m has no label`);
        assert.equal(e.full, `${s.speed_kmh} km/h`);
        assert.ok(e.text.startsWith(e.shortened ? e.full.slice(0, 1) : e.full), e.text);
      }
    });
  }

  test('the route\'s end and the track\'s end are named on the km axis', async () => {
    await mostra(VISTE[0]);
    const asse = (await pagina.evaluate(() => window.vista.labels())).filter((e) => e.lane === 'km axis');
    assert.deepEqual(asse.map((e) => e.full), ['end of route 82.00 km', 'end of track 89.05 km']);
  });
});

describe('the cells the compile writes', () => {
  // The model's cells of `tipo` within the view.
  const nellaVista = (tipo, r) => modello[tipo].filter((c) => c.position + 50 > r.start && c.position < r.end)
    .map((c) => c.cell);

  const casi = [
    { tipo: 'stop_markers', da: 2400, a: 3400 },
    { tipo: 'approach_marks', da: 2400, a: 3400 },
    { tipo: 'approach_marks', da: 36800, a: 37800 },
  ];
  for (const { tipo, da, a } of casi) {
    test(`every cell of ${tipo} from ${da} to ${a} m is drawn apart from the others`, async () => {
      const r = await mostraTratto(pagina, da, a);
      const attese = nellaVista(tipo, r);
      assert.ok(attese.length > 0);
      const disegnate = await pagina.evaluate((t) => window.vista.drawn(t), tipo);
      assert.ok(disegnate.every((f) => !f.folded));
      assert.deepEqual(disegnate.map((f) => f.cell).filter((c) => attese.includes(c)), attese);
    });
  }

  test('at the whole line they are all drawn, folded', async () => {
    await mostra(VISTE[0]);
    for (const tipo of ['stop_markers', 'approach_marks']) {
      const disegnate = await pagina.evaluate((t) => window.vista.drawn(t), tipo);
      assert.equal(disegnate.length, modello[tipo].length, tipo);
      assert.ok(disegnate.every((f) => f.folded), tipo);
      assert.equal((await pagina.evaluate(() => window.vista.counts()))[tipo], modello[tipo].length);
    }
  });

  const tooltip = async (tipo, cella) => {
    const f = (await pagina.evaluate((t) => window.vista.drawn(t), tipo)).find((x) => x.cell === cella);
    assert.ok(f, `cell ${cella} of ${tipo} is not drawn`);
    await pagina.mouse.move(f.x, f.y);
    await pagina.waitForSelector('#tooltip:not([hidden])');
    const testo = await pagina.$eval('#tooltip', (e) => e.textContent);
    await pagina.mouse.move(2, 2);
    return testo;
  };

  test('their tooltips name the station or signal that wrote them, or the compile', async () => {
    await mostraTratto(pagina, 2400, 3400);
    assert.match(await tooltip('stop_markers', 61), new RegExp(`Stop marker, cell 61 .*\\n?of the station FIRENZE RIFREDI.*${TRENO}:38`, 's'));
    assert.match(await tooltip('approach_marks', 60), /Approach mark 81, cell 60 .*of the station FIRENZE RIFREDI/s);
    await mostraTratto(pagina, 37400, 38000);
    const preso = await tooltip('approach_marks', 753);
    assert.match(preso, /Approach mark 84, cell 753 .*of the signal at 38\.00 km/s);
    assert.match(preso, new RegExp(`written over mark 81 of the signal at 37\\.70 km \\(37,700 m\\) \\(${TRENO}:87\\)`));
    // An abbattimento marker no entry names: the compile's own.
    assert.match(await tooltip('markers', 752), /Abbattimento marker at 37\.60 km .*value 180\nplaced by the compile.*placed by the compile$/s);
  });

  test('the cell inspector names the entry that set the cell and what it replaced', async () => {
    await mostraTratto(pagina, 2400, 3400);
    const f = (await pagina.evaluate(() => window.vista.drawn('stop_markers'))).find((x) => x.cell === 61);
    await pagina.mouse.move(f.x, f.y);
    const testo = await pagina.$eval('#ispettore', (e) => e.innerText);
    await pagina.mouse.move(2, 2);
    assert.match(testo, /type\s+10 /);
    assert.match(testo, new RegExp(`set by\\s+${TRENO}:38`));
    assert.match(testo, new RegExp(`replaced\\s+6 speed indicator board from ${LINEA}:95`));
    await schermata(pagina, 'dense-stop-marker-inspected.png');
  });

  test('a click on the lost board\'s diagnostic outlines the cell the two entries contest', async () => {
    await mostra(VISTE[0]);
    const voci = await pagina.$$('#diagnostiche .diagnostica.errore');
    assert.equal(voci.length, 1);
    await voci[0].click();
    await pronta(pagina);
    const evidenza = await pagina.evaluate(() => window.vista.highlight());
    assert.equal(evidenza.cell, 61);
    assert.deepEqual([evidenza.start, evidenza.end], [3050, 3100]);
    // The station that wrote the cell, and the board it lost, which the track no longer holds.
    const voce = (k, file) => evidenza.entries.some((e) => e.kind === k && e.file === file);
    assert.ok(voce('stations', TRENO) && voce(null, LINEA), JSON.stringify(evidenza.entries));
    assert.match(await pagina.evaluate((e) => e.textContent, voci[0]), new RegExp(`${LINEA}:95 the speed indicator board lost`));
    const r = await pagina.evaluate(() => window.vista.visibleRange());
    assert.ok(r.start < 3050 && r.end > 3100 && r.end - r.start <= 2000, JSON.stringify(r));
    await schermata(pagina, 'dense-collision-shown.png');
  });
});
