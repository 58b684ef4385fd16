// The window page's entry: draws from the state record and starts.
import './style.css';
import { boot } from './boot';
import { logFailure } from './devlog';
import { render } from './render';
import { setDraw } from './state';

setDraw(render);
boot().catch(logFailure);
