// English texts of the tabBar family; the views that use it add their texts here.

export const tabBar = {};
