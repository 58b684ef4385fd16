// The window page's entry: names what a drawing is, then starts.
import './style.css';
import { boot } from './boot';
import { logFailure } from './devlog';
import { drawWindow } from './drawing';
import { setDraw } from './state';

setDraw(drawWindow);
boot().catch(logFailure);
