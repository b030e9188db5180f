// English texts of the presetBar family; the views that use it add their texts here.

export const presetBar = {};
