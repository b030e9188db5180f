// English texts of the assistantOverlay family; the views that use it add their texts here.

export const assistantOverlay = {};
