// English texts of the displayTab family; the views that use it add their texts here.

export const displayTab = {};
