// The window page's entry: names what a drawing is, then starts.
import './style.css';
import { boot } from './boot';
import { logFailure } from './devlog';
import { drawWindow } from './drawing';
import { followScheme } from './scheme';
import { setDraw } from './state';

followScheme();
setDraw(drawWindow);
boot().catch(logFailure);
