// The page's layout: the element lookup, the lanes of the track view with
// where each stands (CSS pixels), the running bands beneath the km axis and
// the colours no legend lists.

const $ = (id) => document.getElementById(id);

const SINISTRA = 104;   // lane captions stand before this
const DESTRA = 14;      // room after the plot area
const ALTO = 8;
const ASSE = 54;        // the km axis band at the bottom: numbers, then the ends
const CELLE_MINIME = 2;  // the narrowest view, in cells

// The lanes of the track view, top to bottom, as the model lays them out
// (its `lanes`), with where each stands; the running bands beneath the km
// axis, where the model has running times: the speed-distance band and the
// time-distance diagram. Set from each model as it arrives.
let CORSIE = [];
let SPAZIO = 0;  // between lanes
let FONDO_CORSIE = ALTO;
let MARCIA = null;
const corsia = (id) => CORSIE.find((c) => c.id === id);

function impostaCorsie(lanes, spazio) {
  SPAZIO = spazio;
  let y = ALTO;
  CORSIE = (lanes || []).map((l) => {
    const c = {
      id: l.id, nome: l.caption, h: l.height, diagramma: l.kind === 'diagram', unita: l.unit,
      chiave: l.value_key, simmetrica: l.symmetric, sopra: l.above, sotto: l.below, alto: y,
    };
    c.basso = y + c.h;
    y = c.basso + SPAZIO;
    return c;
  });
  FONDO_CORSIE = CORSIE.length ? CORSIE[CORSIE.length - 1].basso : ALTO;
  const velocita = { nome: 'Speed-distance', unita: 'km/h', alto: FONDO_CORSIE + ASSE + 8, h: 120 };
  velocita.basso = velocita.alto + velocita.h;
  const tempo = { nome: 'Time-distance', unita: 'time of day', alto: velocita.basso + 3 * SPAZIO, h: 180 };
  tempo.basso = tempo.alto + tempo.h;
  MARCIA = { velocita, tempo };
}

// The track view's height for model `m`: its lanes, the km axis with the
// ends' names and the line saying a drawing is greyed, then the running
// bands where the model has some.
function altezzaBinario(m) {
  return m.running ? MARCIA.tempo.basso + 12 : FONDO_CORSIE + ASSE + 30;
}

// The colours the page draws with that no legend lists.
const COLORI = {
  griglia: '#e4e4df', celle: '#f0f0ea', evidenza: '#ff00aa', testoStazioni: '#1b3b66',
};
