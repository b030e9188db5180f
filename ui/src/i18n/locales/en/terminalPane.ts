// English texts of the terminalPane family; the views that use it add their texts here.

export const terminalPane = {};
