// The page's entry. Every window loads this page; the bootstrap finds out which window
// it is and mounts that window's root view.
import './main.css';
import { bootstrap } from './bootstrap';

void bootstrap();
