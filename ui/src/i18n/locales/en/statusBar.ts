// English texts of the statusBar family; the views that use it add their texts here.

export const statusBar = {};
