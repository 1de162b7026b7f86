// The page's layout: the element lookup, the lanes of the track view with
// where each stands (CSS pixels), the running bands beneath the km axis and
// the colours no legend lists.

const $ = (id) => document.getElementById(id);

const SINISTRA = 104;   // lane captions stand before this
const DESTRA = 14;      // room after the plot area
const ALTO = 8;
const SPAZIO = 4;       // between lanes
const ASSE = 54;        // the km axis band at the bottom: numbers, then the ends
const CELLE_MINIME = 2;  // the narrowest view, in cells

const CORSIE = [
  { id: 'stations', nome: 'Stations', h: 52 },
  { id: 'stop_markers', nome: 'Stop markers', h: 16 },
  { id: 'approach_marks', nome: 'Approach marks', h: 20 },
  { id: 'signals', nome: 'Signals', h: 26 },
  { id: 'boards', nome: 'Speed boards', h: 32 },
  { id: 'slowdowns', nome: 'Slowdowns', h: 46 },
  { id: 'markers', nome: 'Markers', h: 20 },
  { id: 'signs', nome: 'Signs', h: 40 },
  { id: 'mountains', nome: 'Mountain', h: 16 },
  { id: 'speed_limits', nome: 'Speed limit', h: 96, diagramma: true, unita: 'km/h', chiave: 'kmh' },
  { id: 'gradients', nome: 'Gradient', h: 80, diagramma: true, unita: '\u2030', chiave: 'per_mille' },
  { id: 'adhesion', nome: 'Adhesion', h: 40, diagramma: true, unita: '', chiave: 'value' },
];
(function () {
  let y = ALTO;
  for (const c of CORSIE) {
    c.alto = y;
    c.basso = y + c.h;
    y = c.basso + SPAZIO;
  }
})();
const FONDO_CORSIE = CORSIE[CORSIE.length - 1].basso;
const corsia = (id) => CORSIE.find((c) => c.id === id);

// The running bands beneath the km axis, where the model has running times:
// the speed-distance band and the time-distance diagram.
const MARCIA = (function () {
  const velocita = { nome: 'Speed-distance', unita: 'km/h', alto: FONDO_CORSIE + ASSE + 8, h: 120 };
  velocita.basso = velocita.alto + velocita.h;
  const tempo = { nome: 'Time-distance', unita: 'time of day', alto: velocita.basso + 3 * SPAZIO, h: 180 };
  tempo.basso = tempo.alto + tempo.h;
  return { velocita, tempo };
})();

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
