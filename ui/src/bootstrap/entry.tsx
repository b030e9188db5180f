// The page's entry: mount this window's root view.

import { bootstrap } from './index';

void bootstrap();
