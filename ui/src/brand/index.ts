// The product's images: the logo (the product icon's terminal window and the name) and
// the name as a vertical word-mark. Both are PNG renderings of the SVG files beside them
// (render-brand.sh renders them again after an edit).

import productLogoUrl from './logo.png';
import verticalWordmarkUrl from './wordmark-vertical.png';

export const PRODUCT_LOGO_URL: string = productLogoUrl;
export const VERTICAL_WORDMARK_URL: string = verticalWordmarkUrl;
export const PRODUCT_LOGO_ALT = 'Harrowmint';
